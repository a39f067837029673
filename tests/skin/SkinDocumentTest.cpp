// Skin documents: a skinned frame's widgets take its document, new widgets
// start with the skin's default images of their kind, and applying styles
// the registered windows.

#include <gtest/gtest.h>

#include "SkinFixture.h"
#include "skin/SkinDocument.h"
#include "skin/SkinSimpleFrame.h"
#include "skin/SkinWindow.h"
#include "support/ErrorLogRecorder.h"
#include "support/TempDir.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <memory>

using namespace TestingSupport;
using namespace SkinFixture;

namespace
{

// Members go in reverse order of declaration, so the frames in m_frames are deleted first, while
// the document, the error recorder and the directory still exist.
class SkinDocumentTest : public ::testing::Test
{
protected:
    wxSkinDocument& Doc() { return *m_document; }

    // A skinned frame styled by document, destroyed with the test.
    wxSkinSimpleFrame* SkinnedFrame(const std::shared_ptr<wxSkinDocument>& document,
                                    wxWindow* parent = nullptr)
    {
        auto* frame = new wxSkinSimpleFrame(parent, wxID_ANY, "host");
        frame->SetSkinDocument(document);
        // A parent window deletes its children, so only frames without a parent are owned here;
        // owning a child as well could delete it twice.
        if ( !parent )
            m_frames.emplace_back(frame);
        return frame;
    }

    // The parent owns the new widget, so the tests never delete it. They set the frame's document
    // before calling this, because they look at the widget's images right after it is constructed.
    wxSkinWindow* Button(wxWindow* parent) const
    {
        return new wxSkinWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "b",
                                wxSKIN_KIND_BUTTON);
    }

    TempDir m_dir;
    ErrorLogRecorder m_log;
    std::shared_ptr<wxSkinDocument> m_document = std::make_shared<wxSkinDocument>();
    std::vector<std::unique_ptr<wxFrame>> m_frames;
};

} // anonymous namespace

// Two skins at once, as the panel and the contact window have them: each
// window's widgets see the document of their own top-level frame only.
TEST_F(SkinDocumentTest, WidgetsTakeTheDocumentOfTheirOwnSkinnedFrame)
{
    // The pictures differ in size, 7 x 3 and 5 x 5, so the size of a button's normal image tells
    // which document it came from.
    m_dir.Write("seven.png", PngBytes(Solid(7, 3, 1, 1, 1)));
    m_dir.Write("five.png", PngBytes(Solid(5, 5, 1, 1, 1)));
    ASSERT_TRUE(Doc().LoadSkin(m_dir.Write("one.xml",
        "<s><Transparency green='7'/><Buttons><default normal='seven.png'/></Buttons></s>")));
    auto other = std::make_shared<wxSkinDocument>();
    ASSERT_TRUE(other->LoadSkin(m_dir.Write("two.xml",
        "<s><Buttons><default normal='five.png'/></Buttons></s>")));

    wxSkinSimpleFrame* one = SkinnedFrame(m_document);
    wxSkinSimpleFrame* two = SkinnedFrame(other);
    // A top-level window of its own, though a child of the first.
    wxSkinSimpleFrame* bare = SkinnedFrame(nullptr, one);
    auto* plain = new wxFrame(nullptr, wxID_ANY, "plain");
    m_frames.emplace_back(plain);
    auto* nested = new wxPanel(one);

    struct Case
    {
        const char* where;
        wxWindow* parent;
        wxSkinDocument* document;
        wxSize normal;
        wxColour transparency;
    };
    // Magenta is expected both without a document and with one that has no Transparency element.
    // An element that names only green='7' leaves red and blue at 0, hence (0, 7, 0).
    const wxColour magenta(255, 0, 255);
    const wxColour green(0, 7, 0);
    wxSkinDocument* first = m_document.get();
    // The lookup climbs through the panel to the first frame, but stops at the nearest top-level
    // window: bare is a child of one and still has no document. Without a document a button falls
    // back to a 1 x 1 image.
    for ( const Case& c : { Case{ "first frame", one, first, wxSize(7, 3), green },
                            Case{ "inside a panel", nested, first, wxSize(7, 3), green },
                            Case{ "second frame", two, other.get(), wxSize(5, 5), magenta },
                            Case{ "frame without document", bare, nullptr, wxSize(1, 1), magenta },
                            Case{ "plain frame", plain, nullptr, wxSize(1, 1), magenta } } )
    {
        SCOPED_TRACE(c.where);
        const wxSkinWindow* button = Button(c.parent);
        EXPECT_EQ(c.document, wxSkinDocument::Of(button));
        EXPECT_EQ(c.document, wxSkinDocument::Of(c.parent));
        EXPECT_EQ(c.normal, button->GetNormalImage().GetSize());
        EXPECT_EQ(c.transparency, wxSkinDocument::TransparencyColourOf(button));
    }
    EXPECT_EQ(nullptr, wxSkinDocument::Of(nullptr));

    // The frames share the documents: one outlives whoever made it.
    std::weak_ptr<wxSkinDocument> watched = other;
    other.reset();
    EXPECT_FALSE(watched.expired());
    // This drops the last owning reference. The button made in the second frame still exists, so
    // widgets do not keep a document alive.
    two->SetSkinDocument(nullptr);
    EXPECT_TRUE(watched.expired());
}

TEST_F(SkinDocumentTest, NewWidgetsStartWithTheDefaultImagesOfTheirKind)
{
    m_dir.Write("n.png", PngBytes(Solid(7, 3, 1, 1, 1)));
    m_dir.Write("p.png", PngBytes(Solid(7, 4, 1, 1, 1)));
    // The missing picture for over does not make LoadSkin fail; only that one image stays invalid.
    ASSERT_TRUE(Doc().LoadSkin(m_dir.Write("skin.xml",
        "<s><Buttons><default normal='n.png' pressed='p.png' over='missing.png'/></Buttons></s>")));

    wxSkinSimpleFrame* frame = SkinnedFrame(m_document);
    wxSkinWindow& button = *Button(frame);
    EXPECT_EQ(wxSize(7, 3), button.GetNormalImage().GetSize());
    // For a button the state image is the pressed one; its height of 4 tells it from the normal
    // image.
    EXPECT_EQ(wxSize(7, 4), button.GetStateImage().GetSize());
    EXPECT_FALSE(button.GetOverImage().IsOk());

    // No default for check boxes: a 1 x 1 black picture and nothing else.
    wxSkinWindow box(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "c",
                     wxSKIN_KIND_CHECKBOX);
    // The size is asserted before the pixel at (0, 0) is read. The box is a local variable, so it
    // leaves the frame's children before the fixture deletes the frame.
    ASSERT_EQ(wxSize(1, 1), box.GetNormalImage().GetSize());
    EXPECT_EQ(0, box.GetNormalImage().GetRed(0, 0));
    EXPECT_FALSE(box.GetStateImage().IsOk());
    // Neither the missing picture nor the kind without a default counts as an error worth logging.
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

    // A plain frame without a document of its own: the styles below reach the windows through
    // their registered names alone.
    wxFrame frame(nullptr, wxID_ANY, "host");
    // Each window starts at (1, 2) with size 3 x 4, so a rectangle that differs later was set by
    // ApplySkins.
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
    // A name that is taken is refused and the first window keeps it: plain is still styled below,
    // and sized only by its own entry.
    EXPECT_FALSE(Doc().RegisterWindow("plain", sized));

    Doc().ApplySkins();

    EXPECT_EQ(wxRect(5, 6, 30, 20), sized->GetRect());
    EXPECT_EQ(wxSize(12, 8), sized->GetNormalImage().GetSize());
    // A pos with one number sets y to 0; it does not keep the old y of 2.
    EXPECT_EQ(wxPoint(7, 0), natural->GetPosition());
    EXPECT_TRUE(natural->IsShown());
    EXPECT_FALSE(hidden->IsShown());
    // A simple-frame description holds the name first; a widget gets nothing from it.
    EXPECT_EQ(wxRect(1, 2, 3, 4), shared->GetRect());
    // The 1 x 1 fallback is still there, so the 12 x 8 picture of the button entry with the same
    // name was not used either.
    EXPECT_EQ(wxSize(1, 1), shared->GetNormalImage().GetSize());
    EXPECT_EQ(wxRect(40, 41, 42, 43), plain->GetRect());
    EXPECT_FALSE(plain->IsShown());
}
