// Skin documents: one per slot, new widgets start with the skin's default
// images of their kind, and applying styles the registered windows.

#include <gtest/gtest.h>

#include "SkinFixture.h"
#include "skin/SkinDocument.h"
#include "skin/SkinWindow.h"
#include "support/ErrorLogRecorder.h"
#include "support/TempDir.h"

#include <wx/app.h>
#include <wx/frame.h>

using namespace TestingSupport;
using namespace SkinFixture;

namespace
{

class SkinDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxSkinDocument::SelectSlot(2);
        wxSkinDocument::DestroyCurrent();
        m_document = wxSkinDocument::Get();
    }

    void TearDown() override
    {
        wxSkinDocument::SelectSlot(2);
        wxSkinDocument::DestroyCurrent();
        wxSkinDocument::SelectSlot(0);
    }

    wxSkinDocument& Doc() { return *m_document; }

    TempDir m_dir;
    ErrorLogRecorder m_log;
    wxSkinDocument* m_document = nullptr;   // slot 2's
};

} // anonymous namespace

TEST_F(SkinDocumentTest, SlotsKeepSeparateDocuments)
{
    wxSkinDocument::SelectSlot(1);
    wxSkinDocument* one = wxSkinDocument::Get();
    ASSERT_TRUE(one);
    EXPECT_EQ(one, wxSkinDocument::Get());
    EXPECT_NE(one, m_document);

    wxSkinDocument::SelectSlot(3);
    EXPECT_EQ(nullptr, wxSkinDocument::Get());
    wxSkinDocument::DestroyCurrent();                 // harmless without a document
    wxSkinDocument::SelectSlot(-1);
    EXPECT_EQ(nullptr, wxSkinDocument::Get());

    // Drawing code asks the current document for its transparency colour.
    EXPECT_EQ(wxColour(255, 0, 255), wxSkinDocument::CurrentTransparencyColour());
    wxSkinDocument::SelectSlot(1);
    ASSERT_TRUE(one->LoadSkin(m_dir.Write("skin.xml", "<s name='one'><Transparency green='7'/></s>")));
    EXPECT_EQ(wxColour(0, 7, 0), wxSkinDocument::CurrentTransparencyColour());
    wxSkinDocument::DestroyCurrent();
    EXPECT_EQ("", wxSkinDocument::Get()->GetSkinName());   // a fresh document
    EXPECT_EQ(wxColour(255, 0, 255), wxSkinDocument::CurrentTransparencyColour());
    wxSkinDocument::DestroyCurrent();
}

TEST_F(SkinDocumentTest, NewWidgetsStartWithTheDefaultImagesOfTheirKind)
{
    m_dir.Write("n.png", PngBytes(Solid(7, 3, 1, 1, 1)));
    m_dir.Write("p.png", PngBytes(Solid(7, 4, 1, 1, 1)));
    ASSERT_TRUE(Doc().LoadSkin(m_dir.Write("skin.xml",
        "<s><Buttons><default normal='n.png' pressed='p.png' over='missing.png'/></Buttons></s>")));

    wxFrame frame(nullptr, wxID_ANY, "host");
    wxSkinWindow button(&frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "b",
                        wxSKIN_KIND_BUTTON);
    EXPECT_EQ(wxSize(7, 3), button.GetNormalImage().GetSize());
    EXPECT_EQ(wxSize(7, 4), button.GetStateImage().GetSize());
    EXPECT_FALSE(button.GetOverImage().IsOk());

    // No default for check boxes: a 1 x 1 black picture and nothing else.
    wxSkinWindow box(&frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "c",
                     wxSKIN_KIND_CHECKBOX);
    ASSERT_EQ(wxSize(1, 1), box.GetNormalImage().GetSize());
    EXPECT_EQ(0, box.GetNormalImage().GetRed(0, 0));
    EXPECT_FALSE(box.GetStateImage().IsOk());
    EXPECT_TRUE(m_log.Errors().empty());
}

TEST_F(SkinDocumentTest, ApplyingStylesRegisteredWindowsByTheFirstDescriptionOfTheirName)
{
    m_dir.Write("n.png", PngBytes(Solid(12, 8, 1, 1, 1)));
    ASSERT_TRUE(Doc().LoadSkin(m_dir.Write("skin.xml", R"(<s>
        <SimpleFrame name="shared"/>
        <Buttons>
          <sized normal="n.png" pos="5,6" size="30,20"/>
          <natural normal="n.png" pos="7"/>
          <hidden normal="n.png" shown="false"/>
          <shared normal="n.png" pos="50,50"/>
        </Buttons>
        <Widgets><plain pos="40,41" size="42,43" shown="false"/></Widgets>
      </s>)")));

    wxFrame frame(nullptr, wxID_ANY, "host");
    auto make = [&](const char* name) {
        auto* w = new wxSkinWindow(&frame, wxID_ANY, wxPoint(1, 2), wxSize(3, 4), 0, name, 0);
        EXPECT_TRUE(Doc().RegisterWindow(name, w));
        return w;
    };
    wxSkinWindow* sized = make("sized");
    wxSkinWindow* natural = make("natural");
    wxSkinWindow* hidden = make("hidden");
    wxSkinWindow* shared = make("shared");
    auto* plain = new wxWindow(&frame, wxID_ANY, wxPoint(1, 2), wxSize(3, 4));
    EXPECT_TRUE(Doc().RegisterWindow("plain", plain));
    EXPECT_FALSE(Doc().RegisterWindow("plain", sized));

    Doc().ApplySkins();

    EXPECT_EQ(wxRect(5, 6, 30, 20), sized->GetRect());
    EXPECT_EQ(wxSize(12, 8), sized->GetNormalImage().GetSize());
    EXPECT_EQ(wxPoint(7, 0), natural->GetPosition());
    EXPECT_TRUE(natural->IsShown());
    EXPECT_FALSE(hidden->IsShown());
    // A simple-frame description holds the name first; a widget gets nothing from it.
    EXPECT_EQ(wxRect(1, 2, 3, 4), shared->GetRect());
    EXPECT_EQ(wxSize(1, 1), shared->GetNormalImage().GetSize());
    EXPECT_EQ(wxRect(40, 41, 42, 43), plain->GetRect());
    EXPECT_FALSE(plain->IsShown());
}
