// Skinned frames: box buttons, client sizers inside their margins, skins
// applied from descriptions (with layout files), closing, and creation by
// class name.

#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "skin/SkinButton.h"
#include "skin/SkinDocument.h"
#include "skin/SkinFrame.h"
#include "skin/SkinSimpleFrame.h"
#include "support/TempDir.h"

#include <wx/app.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <memory>

using namespace WidgetFixture;

namespace
{

// Frames are made with Make, which gives them the shared document, and Load fills that document.
// Nothing is styled until a test registers its windows by name and calls ApplySkins.
class SkinFrameTest : public ::testing::Test
{
protected:
    // Top-level windows are ended with Destroy and not with delete, because wxWidgets may put off
    // the deletion until pending events are handled. The frames share ownership of the document,
    // so one that lingers still has it after m_document is gone.
    ~SkinFrameTest() override
    {
        for ( wxWindow* window : m_frames )
            window->Destroy();
    }

    // A new frame styled by the test's document.
    template <typename Frame>
    Frame* Make(Frame* frame)
    {
        // The document is set after the frame was constructed, so a new frame still has the 1 x 1
        // face or the missing pieces it started with.
        frame->SetSkinDocument(m_document);
        m_frames.push_back(frame);
        return frame;
    }

    wxSkinDocument& Document() { return *m_document; }

    // Loads skin.xml with text into the document, beside the images the tests use.
    void Load(const char* text)
    {
        // The expected rectangles of the tests derive from these picture sizes: a 200 x 100 face,
        // 12 x 10 and 9 x 8 boxes, a 60 x 20 top edge between corners 10 wide, sides of 5 x 30 and
        // bottom pieces of 10 x 8. Changing one changes the numbers in the tests.
        m_dir.Write("face.png", PngBytes(Framed(200, 100, 2, *wxBLUE)));
        m_dir.Write("close.png", PngBytes(Filled(12, 10, *wxRED)));
        m_dir.Write("close_over.png", PngBytes(Filled(12, 10, *wxGREEN)));
        m_dir.Write("close_pressed.png", PngBytes(Filled(12, 10, *wxBLACK)));
        m_dir.Write("min.png", PngBytes(Filled(9, 8, *wxRED)));
        m_dir.Write("button.png", PngBytes(Filled(30, 20, *wxGREEN)));
        for ( const char* piece : {"tl", "tr"} )
            m_dir.Write(wxString(piece) + ".png", PngBytes(Filled(10, 20, *wxRED)));
        m_dir.Write("t.png", PngBytes(Filled(60, 20, *wxGREEN)));
        for ( const char* piece : {"l", "r"} )
            m_dir.Write(wxString(piece) + ".png", PngBytes(Filled(5, 30, *wxRED)));
        for ( const char* piece : {"b", "bl", "br"} )
            m_dir.Write(wxString(piece) + ".png", PngBytes(Filled(10, 8, *wxRED)));
        // A failing ASSERT leaves only this function; the calling test is marked as failed but
        // goes on.
        ASSERT_TRUE(Document().LoadSkin(m_dir.Write("skin.xml", text)));
    }

    TestingSupport::TempDir m_dir;
    std::shared_ptr<wxSkinDocument> m_document = std::make_shared<wxSkinDocument>();
    // Holds parentless frames only. Child windows are destroyed by their parent and must not be
    // added.
    std::vector<wxWindow*> m_frames;
};

// Proportion 1 and wxEXPAND make the child fill the sizer both ways, so the child's rectangle
// shows exactly the area the frame gave the sizer. A frame that accepts the sizer owns it.
wxSizer* SizerWith(wxWindow* child)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(child, 1, wxEXPAND);
    return sizer;
}

// The close box of "main" has a measure of 99 x 99 while close.png is 12 x 10, and its maximize
// box names a picture that Load does not write. "plain" has nothing but a face, which shows the
// defaults. In "nine" only the close box is related to the top edge, and the title bar gives just
// a height.
const char* const SIMPLE_SKIN = R"(<skin name="Demo">
  <SimpleFrame name="main" skin="face.png" movable="yes">
    <titleposition placement="right"/>
    <titlefont size="9" weight="bold"/>
    <closebox measure="180,3,99,99" normal="close.png" over="close_over.png" pressed="close_pressed.png"/>
    <minimizebox measure="165,4" normal="min.png"/>
    <maximizebox measure="150,4" normal="missing.png"/>
    <titlebar measure="10,0,140,18"/>
    <client_area measure="10,20,150,60"/>
  </SimpleFrame>
  <SimpleFrame name="plain" skin="face.png"/>
  <Frame name="nine">
    <top skin="t.png"/><top_left skin="tl.png"/><top_right skin="tr.png"/>
    <bottom skin="b.png"/><bottom_left skin="bl.png"/><bottom_right skin="br.png"/>
    <left skin="l.png"/><right skin="r.png"/>
    <closebox measure="62,5" relate_to="top" normal="close.png"/>
    <minimizebox measure="40,5" normal="min.png"/>
    <titlebar height="16"/>
    <titleposition placement="middle"/>
  </Frame>
</skin>)";

} // anonymous namespace

TEST_F(SkinFrameTest, BoxesAreCreatedMovedResizedAndRemoved)
{
    auto* frame = Make(new wxSkinSimpleFrame(nullptr, wxID_ANY, "boxes"));
    // Without a box the over and pressed images go nowhere.
    frame->SetCloseBoxOver(Filled(3, 3, *wxRED));
    frame->SetCloseBoxPressed(Filled(3, 3, *wxRED));
    EXPECT_EQ(nullptr, frame->GetCloseBox());

    // Pointers to members let one loop take all three boxes through the same steps: create,
    // change, remove.
    struct Box
    {
        void (wxSkinFrameBase::*set)(const wxPoint&, const wxImage&);
        wxSkinButton* (wxSkinFrameBase::*get)() const;
        wxWindowID id;
    };
    // The ids are written as plain numbers, so a change in the ids the frame gives its boxes is
    // noticed here.
    const Box boxes[] = {
        {&wxSkinFrameBase::SetCloseBox, &wxSkinFrameBase::GetCloseBox, 5201},
        {&wxSkinFrameBase::SetMinimizeBox, &wxSkinFrameBase::GetMinimizeBox, 5205},
        {&wxSkinFrameBase::SetMaximizeBox, &wxSkinFrameBase::GetMaximizeBox, 5204},
    };
    for ( const Box& box : boxes )
    {
        (frame->*box.set)(wxPoint(3, 4), Filled(12, 10, *wxRED));
        wxSkinButton* button = (frame->*box.get)();
        ASSERT_NE(nullptr, button);
        EXPECT_EQ(box.id, button->GetId());
        EXPECT_EQ("wxSkinButton", button->GetName());
        EXPECT_EQ(frame, button->GetParent());
        EXPECT_EQ(wxRect(3, 4, 12, 10), button->GetRect());

        // Again with another size: the same button, moved and resized.
        (frame->*box.set)(wxPoint(30, 5), Filled(7, 6, *wxGREEN));
        // Code that holds the button's pointer may keep it over a change of image, since the
        // setter reuses the existing button.
        EXPECT_EQ(button, (frame->*box.get)());
        EXPECT_EQ(wxRect(30, 5, 7, 6), button->GetRect());
        EXPECT_EQ(wxSize(7, 6), button->GetNormalImage().GetSize());

        (frame->*box.set)(wxPoint(30, 5), wxImage());
        // An invalid image removes the box and the getter returns null again. The old button
        // pointer is not used after this.
        EXPECT_EQ(nullptr, (frame->*box.get)());
    }

    // A removed box can be created again, and the over and pressed images now have a button to go
    // to.
    frame->SetCloseBox(wxPoint(1, 1), Filled(4, 4, *wxRED));
    frame->SetCloseBoxOver(Filled(4, 4, *wxGREEN));
    frame->SetCloseBoxPressed(Filled(4, 4, *wxBLUE));
    // The images have the same size, so the over image is recognised by the colour of its first
    // pixel.
    EXPECT_EQ(wxColour(*wxGREEN), wxColour(frame->GetCloseBox()->GetOverImage().GetRed(0, 0),
                                           frame->GetCloseBox()->GetOverImage().GetGreen(0, 0),
                                           frame->GetCloseBox()->GetOverImage().GetBlue(0, 0)));
    EXPECT_EQ(wxSize(4, 4), frame->GetCloseBox()->GetStateImage().GetSize());
}

TEST_F(SkinFrameTest, SimpleFrameClientSizerFillsTheClientArea)
{
    auto* frame = Make(new wxSkinSimpleFrame(nullptr, wxID_ANY, "client"));
    // The 1 x 1 black face of a frame created without a skin.
    EXPECT_EQ(wxSize(1, 1), frame->GetCurrentSkin().GetSize());
    EXPECT_EQ(wxSize(1, 1), frame->GetClientSize());

    frame->SetSkin(Framed(200, 100, 2, *wxBLUE));
    EXPECT_EQ(wxSize(200, 100), frame->GetClientSize());
    // In the 200 x 100 face this area leaves margins of 10 on the left, 20 at the top, 200 - 160 =
    // 40 on the right and 100 - 80 = 20 at the bottom.
    frame->SetClientArea(wxRect(10, 20, 150, 60));
    auto* child = new wxWindow(frame, wxID_ANY);
    ASSERT_TRUE(frame->SetClientSizer(SizerWith(child)));
    EXPECT_EQ(wxRect(10, 20, 150, 60), child->GetRect());

    frame->SetClientArea(wxRect(5, 6, 100, 50));
    // The sizer is already installed, so its margins have to be brought up to date after the area
    // changes: 5, 6, 200 - 105 = 95 and 100 - 56 = 44.
    frame->UpdateClientSizer();
    EXPECT_EQ(wxRect(5, 6, 100, 50), child->GetRect());

    // Scaling keeps the skin as set and shows it at the new size.
    frame->ScaleSkin(wxSize(100, 50));
    EXPECT_EQ(wxSize(100, 50), frame->GetCurrentSkin().GetSize());
    EXPECT_EQ(wxSize(200, 100), frame->GetSkin().GetSize());
    // The scaled copy must keep its mask, or the transparent parts of the face would be drawn as
    // solid.
    EXPECT_TRUE(frame->GetCurrentSkin().HasMask());

    // A sizer installed by other means has no margin spacers to adjust.
    auto* own = new wxBoxSizer(wxHORIZONTAL);
    own->Add(new wxWindow(frame, wxID_ANY), 1, wxEXPAND);
    // SetSizer deletes the client sizer it replaces, together with that sizer's margins; the child
    // window itself stays.
    frame->SetSizer(own);
    // The call has to recognise a sizer that is not its own and leave it alone. The item count
    // below would show added spacers.
    frame->UpdateClientSizer();
    EXPECT_EQ(own, frame->GetSizer());
    EXPECT_EQ(1u, own->GetItemCount());

    // No skin (GTK keeps a top-level window at least 1 x 1): no face and no
    // place for a sizer.
    frame->SetSkin(wxImage());
    EXPECT_FALSE(frame->GetCurrentSkin().IsOk());
    // The sizer can live on the stack because a refused sizer is not taken over; a frame that
    // accepted it would delete it as well.
    wxBoxSizer refused(wxVERTICAL);
    EXPECT_FALSE(frame->SetClientSizer(&refused));
}

TEST_F(SkinFrameTest, NinePieceClientSizerSitsInsideTheBorderPieces)
{
    auto* frame = Make(new wxSkinFrame(nullptr, wxID_ANY, "nine"));
    auto* child = new wxWindow(frame, wxID_ANY);
    // None of the border pieces is set yet, so there are no margins to work with and the sizer
    // stays the test's own.
    wxBoxSizer refused(wxVERTICAL);
    EXPECT_FALSE(frame->SetClientSizer(&refused));

    frame->SetTopImage(Filled(60, 20, *wxGREEN));
    frame->SetTopLeftImage(Filled(10, 20, *wxRED));
    frame->SetTopRightImage(Filled(10, 20, *wxRED));
    frame->SetBottomImage(Filled(10, 8, *wxRED));
    frame->SetBottomLeftImage(Filled(10, 8, *wxRED));
    frame->SetBottomRightImage(Filled(10, 8, *wxRED));
    frame->SetLeftImage(Filled(5, 30, *wxRED));
    frame->SetRightImage(Filled(6, 30, *wxRED));
    frame->SetClientSize(100, 80);
    ASSERT_TRUE(frame->SetClientSizer(SizerWith(child)));
    // Width 100 - 5 - 6 = 89 between the side pieces, height 80 - 20 - 8 = 52 between the top and
    // bottom ones.
    EXPECT_EQ(wxRect(5, 20, 89, 52), child->GetRect());

    // Resizing recomposes the face for the new size.
    frame->SetClientSize(150, 90);
    EXPECT_EQ(wxSize(150, 90), frame->GetComposedImage().GetSize());
    // The margins stay fixed and the child takes all the growth: 150 - 11 = 139 and 90 - 28 = 62.
    EXPECT_EQ(wxRect(5, 20, 139, 62), child->GetRect());

    frame->SetLeftImage(Filled(12, 30, *wxRED));
    // A new piece can change a margin of the installed sizer, so it is updated afterwards. With
    // the left piece 12 wide the child gets 150 - 12 - 6 = 132.
    frame->UpdateClientSizer();
    EXPECT_EQ(wxRect(12, 20, 132, 62), child->GetRect());
}

TEST_F(SkinFrameTest, ApplyingSkinsASimpleFrame)
{
    Load(SIMPLE_SKIN);
    auto* frame = Make(new wxSkinSimpleFrame(nullptr, wxID_ANY, "title"));
    auto* child = new wxWindow(frame, wxID_ANY);
    // The sizer goes in while the face is still 1 x 1 and no client area was described, so the
    // order of installing a sizer and applying a skin does not matter to the result.
    frame->SetClientSizer(SizerWith(child));
    auto* plain = Make(new wxSkinSimpleFrame(nullptr, wxID_ANY, "plain"));
    ASSERT_TRUE(Document().RegisterWindow("main", frame));
    ASSERT_TRUE(Document().RegisterWindow("plain", plain));
    // Only this frame is shown. ApplySkins has to leave each frame as visible or hidden as it was.
    frame->Show();

    Document().ApplySkins();

    EXPECT_TRUE(frame->IsShown());
    EXPECT_FALSE(plain->IsShown());
    // The frame takes the size of face.png, without a size in the description.
    EXPECT_EQ(wxSize(200, 100), frame->GetClientSize());
    EXPECT_TRUE(frame->IsMovable());
    EXPECT_EQ(wxRect(10, 20, 150, 60), frame->GetClientArea());
    EXPECT_EQ(wxRect(10, 0, 140, 18), frame->GetTitleBar());
    EXPECT_EQ(wxSKIN_TITLE_RIGHT, frame->GetTitleAlignment());
    EXPECT_EQ(9, frame->GetFont().GetPointSize());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, frame->GetFont().GetWeight());
    // The client sizer installed before now has the description's margins.
    EXPECT_EQ(wxRect(10, 20, 150, 60), child->GetRect());

    ASSERT_NE(nullptr, frame->GetCloseBox());
    // The position comes from the measure and the size from the picture, so the 99,99 of the
    // description has no effect.
    EXPECT_EQ(wxRect(180, 3, 12, 10), frame->GetCloseBox()->GetRect());
    EXPECT_TRUE(frame->GetCloseBox()->GetOverImage().IsOk());
    EXPECT_TRUE(frame->GetCloseBox()->GetStateImage().IsOk());
    ASSERT_NE(nullptr, frame->GetMinimizeBox());
    EXPECT_EQ(wxRect(165, 4, 9, 8), frame->GetMinimizeBox()->GetRect());
    // The description names no over image for this box, and the box does not borrow another image
    // for it.
    EXPECT_FALSE(frame->GetMinimizeBox()->GetOverImage().IsOk());
    // A box image that does not load: no box.
    EXPECT_EQ(nullptr, frame->GetMaximizeBox());

    // Without a title font the frame takes the system font; not movable by default.
    EXPECT_EQ(wxSystemSettings::GetFont(wxSYS_SYSTEM_FONT), plain->GetFont());
    EXPECT_FALSE(plain->IsMovable());
    EXPECT_EQ(nullptr, plain->GetCloseBox());
}

TEST_F(SkinFrameTest, ApplyingSkinsANinePieceFrame)
{
    Load(SIMPLE_SKIN);
    // The frame is created without a size, and the description has none either, so the pieces have
    // to supply it.
    auto* frame = Make(new wxSkinFrame(nullptr, wxID_ANY, "nine", wxPoint(40, 50)));
    ASSERT_TRUE(Document().RegisterWindow("nine", frame));
    frame->Show();

    Document().ApplySkins();

    EXPECT_TRUE(frame->IsShown());
    // Width: top + top left + top right; height: top left + bottom + left.
    EXPECT_EQ(wxSize(80, 58), frame->GetSize());
    // The widths add up to 60 + 10 + 10 = 80 and the heights to 20 + 8 + 30 = 58.
    EXPECT_EQ(wxSize(80, 58), frame->GetComposedImage().GetSize());
    // The title bar starts behind the 10 pixel corner and is as wide as the top edge, 60; only its
    // height of 16 comes from the description.
    EXPECT_EQ(wxRect(10, 0, 60, 16), frame->GetTitleBar());
    EXPECT_EQ(wxSKIN_TITLE_MIDDLE, frame->GetTitleAlignment());
    // relate_to="top" sets this anchor. The minimize box has no relate_to and is therefore
    // absolute.
    EXPECT_EQ(wxSKIN_ANCHOR_TOP, frame->GetCloseBoxAnchor());
    EXPECT_EQ(wxSKIN_ANCHOR_ABSOLUTE, frame->GetMinimizeBoxAnchor());
    ASSERT_NE(nullptr, frame->GetCloseBox());
    // At the natural width the top edge is not stretched, so the box sits exactly where the
    // description puts it.
    EXPECT_EQ(wxPoint(62, 5), frame->GetCloseBox()->GetPosition());

    // Wider: the anchored box follows the top edge, the other stays.
    frame->SetSize(120, 58);
    // The top edge is now 120 - 10 - 10 = 100 wide, 40 more than its natural 60, so the box moves
    // from 62 to 102.
    EXPECT_EQ(wxPoint(102, 5), frame->GetCloseBox()->GetPosition());
    EXPECT_EQ(wxPoint(40, 5), frame->GetMinimizeBox()->GetPosition());
}

TEST_F(SkinFrameTest, AFrameOfTheWrongClassIsLeftAlone)
{
    Load(SIMPLE_SKIN);
    auto* nine = Make(new wxSkinFrame(nullptr, wxID_ANY, "nine", wxDefaultPosition,
                                      wxSize(33, 44)));
    auto* simple = Make(new wxSkinSimpleFrame(nullptr, wxID_ANY, "simple"));
    // Registering accepts a window of either class. The names are crossed on purpose here, and the
    // mismatch shows only when the skin is applied.
    ASSERT_TRUE(Document().RegisterWindow("main", nine));
    ASSERT_TRUE(Document().RegisterWindow("nine", simple));

    Document().ApplySkins();

    EXPECT_EQ(nullptr, nine->GetCloseBox());
    // None of the pieces was set, so the nine-piece frame has nothing to compose a face from.
    EXPECT_FALSE(nine->GetComposedImage().IsOk());
    EXPECT_EQ(nullptr, simple->GetCloseBox());
    EXPECT_EQ(wxSize(1, 1), simple->GetCurrentSkin().GetSize());
}

TEST_F(SkinFrameTest, LayoutFilePlacesRegisteredButtons)
{
    // UTF-16LE up to the first NUL; what follows it is never read.
    const std::u16string layout = u"V{ '\u00C4rger' H{ $button_a $button_b } }";
    std::string bytes;
    // The NUL is added as a separate character because a string built from a literal would end at
    // a NUL inside it.
    for ( char16_t c : layout + u'\0' + u"V{ 'not read' }" )
    {
        // Low byte first, as UTF-16LE wants it: U+00C4 becomes the bytes C4 00.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    m_dir.Write("layout.txt", bytes);
    // guibuilder names the layout file. The buttons have entries of their own for their pictures,
    // while the layout decides where they go inside the client area.
    Load(R"(<skin>
      <SimpleFrame name="main" skin="face.png" guibuilder="layout.txt">
        <client_area measure="10,20,150,60"/>
      </SimpleFrame>
      <SimpleFrame name="absent" skin="face.png" guibuilder="nowhere.txt"/>
      <Buttons>
        <button_a normal="button.png"/><button_b normal="button.png"/>
      </Buttons>
    </skin>)");

    auto* frame = Make(new wxSkinSimpleFrame(nullptr, wxID_ANY, "layout"));
    auto* a = new wxSkinButton(frame, wxID_ANY);
    auto* b = new wxSkinButton(frame, wxID_ANY);
    auto* absent = Make(new wxSkinSimpleFrame(nullptr, wxID_ANY, "absent"));
    ASSERT_TRUE(Document().RegisterWindow("main", frame));
    ASSERT_TRUE(Document().RegisterWindow("absent", absent));
    // The $ names of the layout stand for registered windows, so both buttons are registered
    // before ApplySkins reads the layout.
    ASSERT_TRUE(Document().RegisterWindow("button_a", a));
    ASSERT_TRUE(Document().RegisterWindow("button_b", b));

    Document().ApplySkins();

    const wxRect area(10, 20, 150, 60);
    EXPECT_TRUE(area.Contains(a->GetRect())) << a->GetRect().x << "," << a->GetRect().y;
    EXPECT_TRUE(area.Contains(b->GetRect()));
    // H puts the buttons side by side: the same y, with the first ending before the second begins.
    EXPECT_EQ(a->GetPosition().y, b->GetPosition().y);
    EXPECT_LT(a->GetRect().GetRight(), b->GetPosition().x);

    // The layout creates the text control itself, so it has to be searched for among the frame's
    // children. The count of one also shows that the quoted text behind the NUL did not become a
    // second control.
    int texts = 0;
    for ( wxWindow* child : frame->GetChildren() )
        if ( auto* text = dynamic_cast<wxStaticText*>(child) )
        {
            ++texts;
            // C3 84 is the UTF-8 form of U+00C4, so the label shows that the file was decoded as
            // UTF-16 and not byte by byte.
            EXPECT_EQ(wxString::FromUTF8("\xC3\x84rger"), text->GetLabel());
            EXPECT_TRUE(area.Contains(text->GetRect()));
            // V stacks its items from top to bottom, so the text ends above the row of buttons.
            EXPECT_LT(text->GetRect().GetBottom(), a->GetPosition().y);
        }
    EXPECT_EQ(1, texts);

    // A layout file that does not open leaves the frame without a layout.
    EXPECT_EQ(nullptr, absent->GetSizer());
}

TEST_F(SkinFrameTest, CloseBoxAsksToCloseAndAVetoKeepsTheFrame)
{
    auto* frame = Make(new wxSkinSimpleFrame(nullptr, wxID_ANY, "close"));
    frame->SetCloseBox(wxPoint(0, 0), Filled(5, 5, *wxRED));
    int asked = 0;
    // The handler refers to a local variable. That works because the fixture later ends the frame
    // with Destroy, which sends no close event.
    frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
        ++asked;
        EXPECT_TRUE(event.CanVeto());
        event.Veto();
    });
    // The click is made by hand and sent to the button. Command events travel up to the parent,
    // which is how it reaches the frame.
    wxCommandEvent click(wxEVT_BUTTON, wxID_CLOSE_FRAME);
    click.SetEventObject(frame->GetCloseBox());
    frame->GetCloseBox()->HandleWindowEvent(click);
    // The same id as a menu command goes straight to the frame and must ask to close in the same
    // way, so the handler runs twice in all.
    wxCommandEvent menu(wxEVT_MENU, wxID_CLOSE_FRAME);
    frame->HandleWindowEvent(menu);
    EXPECT_EQ(2, asked);
    // Destroying a top-level window first puts it on the application's list of pending deletions,
    // so this list tells whether the veto was respected.
    EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(frame));
}

TEST(SkinClasses, CreatedByNameWithTheirBaseClasses)
{
    const std::pair<const char*, const char*> classes[] = {
        {"wxSkinFrameBase", "wxFrame"},
        {"wxSkinSimpleFrame", "wxSkinFrameBase"},
        {"wxSkinFrame", "wxSkinFrameBase"},
        {"wxSkinButton", "wxSkinWindow"},
        {"wxSkinCheckBox", "wxSkinWindow"},
        {"wxSkinRadiobutton", "wxSkinWindow"},
        {"wxSkinGauge", "wxSkinWindow"},
        {"wxSkinSlider", "wxSkinWindow"},
        {"wxSkinStaticText", "wxSkinWindow"},
        {"wxSkinPanel", "wxSkinWindow"},
    };
    for ( const auto& [name, base] : classes )
    {
        // The class is looked up by name in the wxWidgets class registry, which gives null for an
        // unknown name, and is built with its default constructor. A class that lost its
        // registration or that constructor would fail here.
        wxObject* object = wxCreateDynamicObject(name);
        ASSERT_NE(nullptr, object) << name;
        EXPECT_EQ(wxString(name), object->GetClassInfo()->GetClassName());
        EXPECT_EQ(wxString(base), object->GetClassInfo()->GetBaseClassName1());
        // Uncreated windows: nothing to destroy but the objects themselves.
        delete object;
    }
}
