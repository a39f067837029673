/*
 * Carries the values of a skin description over to live windows. Once a skin is loaded and windows
 * are registered, ApplySkins() looks up each window's name among simple frames, frames, widgets
 * and placements, in that order, and styles it by the first match. A frame that is visible is
 * hidden while its images, boxes, title and layout change, then shown again. Apart from that, a
 * widget can reach the document through its top-level frame to get default images and the
 * transparency colour. Images are loaded anew at each use.
 */
#include "skin/SkinDocument.h"

#include "guibuilder/GbLayoutText.h"
#include "guibuilder/GuiBuilder.h"
#include "skin/SkinFile.h"
#include "skin/SkinFrame.h"
#include "skin/SkinImage.h"
#include "skin/SkinSimpleFrame.h"
#include "skin/SkinWindow.h"

#include <wx/log.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <string>

namespace
{

// The description of that name, or null.
template <typename Map>
const typename Map::mapped_type* Find(const Map& map, const wxString& name)
{
    // The pointer leads into the map itself, so it must not be kept beyond a Clear().
    const auto found = map.find(name);
    return found == map.end() ? nullptr : &found->second;
}

void MoveAndSize(wxWindow& window, int x, int y, int w, int h)
{
    // With wxSIZE_AUTO, a width or height of -1 makes the window choose a fitting size itself.
    window.SetSize(x, y, w, h, wxSIZE_AUTO);
}

// A frame's title font: the toolkit's default font with the skin's
// properties, or the system font when the skin gives none.
wxFont TitleFont(const wxSkinFontSpec& spec)
{
    if ( !spec.set )
        return wxSystemSettings::GetFont(wxSYS_SYSTEM_FONT);
    // A copy is changed here, so the toolkit's shared normal font stays as it is for everyone
    // else.
    wxFont font(*wxNORMAL_FONT);
    // A face or size the skin leaves out keeps the default one (fonts of
    // size 0 do not exist here).
    if ( !spec.face.empty() )
        font.SetFaceName(spec.face);
    if ( spec.size > 0 )
        font.SetPointSize(spec.size);
    font.SetUnderlined(spec.underline);
    font.SetStyle(spec.italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
    // Any other weight, or none, keeps the default font's weight.
    if ( spec.weight == "bold" )
        font.SetWeight(wxFONTWEIGHT_BOLD);
    else if ( spec.weight == "light" )
        font.SetWeight(wxFONTWEIGHT_LIGHT);
    return font;
}

wxRect ToRect(const wxSkinRect& rect)
{
    return wxRect(rect.x, rect.y, rect.w, rect.h);
}

wxPoint BoxPosition(const wxSkinBoxInfo& box)
{
    return wxPoint(box.measure.x, box.measure.y);
}

} // anonymous namespace

wxSkinDocument* wxSkinDocument::Of(const wxWindow* window)
{
    // The cast only satisfies the toolkit function's signature; the window is not changed. A null
    // window passes through as null and ends in a null result.
    wxWindow* topLevel = window ? wxGetTopLevelParent(const_cast<wxWindow*>(window)) : nullptr;
    // Not wxDynamicCast: it casts before it checks, which the sanitizers rightly call undefined.
    const auto* frame = dynamic_cast<const wxSkinFrameBase*>(topLevel);
    // The frame goes on holding the document; callers borrow the pointer and must not delete it.
    return frame ? frame->GetSkinDocument().get() : nullptr;
}

wxColour wxSkinDocument::TransparencyColourOf(const wxWindow* window)
{
    const wxSkinDocument* document = Of(window);
    return document ? document->GetTransparencyColour() : SkinImage::DefaultTransparency();
}

void wxSkinDocument::AssignBlankImages(wxSkinWindow* window)
{
    window->SetNormalImage(wxImage(1, 1));
    window->SetStateImage(wxImage());
    window->SetOverImage(wxImage());
    window->SetDisabledImage(wxImage());
}

void wxSkinDocument::AssignDefaultImages(wxSkinWindow* window) const
{
    // An unknown kind gives an empty word and so the key "default". ReadWidgetGroup() never stores
    // that bare key, so such a window gets the blank images.
    const wxString word = KindWord(window->GetKind());
    const wxSkinWidgetInfo* info = Find(GetWidgets(), "default" + word);
    if ( !info )
    {
        AssignBlankImages(window);
        return;
    }

    // A description may leave images out, and their empty names still go through Image(), so load
    // errors are silenced.
    wxLogNull quiet;
    window->SetNormalImage(Image(info->normal));
    window->SetStateImage(Image(info->state));
    window->SetOverImage(Image(info->over));
    window->SetDisabledImage(Image(info->disabled));
}

// ----------------------------------------------------------------------------
// registering and applying
// ----------------------------------------------------------------------------

bool wxSkinDocument::RegisterWindow(const wxString& name, wxWindow* window)
{
    // When the name is taken, emplace() leaves the earlier window bound to it.
    return m_windows.emplace(name, window).second;
}

void wxSkinDocument::ApplySkins()
{
    for ( const auto& [name, window] : m_windows )
    {
        // The first description that holds the name decides, even when the
        // window is of another class and so gets nothing. (The language's
        // checked cast: the toolkit's macro converts before it checks.)
        if ( const auto* simpleFrame = Find(GetSimpleFrames(), name) )
        {
            if ( auto* frame = dynamic_cast<wxSkinSimpleFrame*>(window) )
                ApplySimpleFrame(*simpleFrame, *frame);
        }
        else if ( const auto* nineFrame = Find(GetFrames(), name) )
        {
            if ( auto* frame = dynamic_cast<wxSkinFrame*>(window) )
                ApplyFrame(*nineFrame, *frame);
        }
        else if ( const auto* widget = Find(GetWidgets(), name) )
        {
            if ( auto* skinWindow = dynamic_cast<wxSkinWindow*>(window) )
                ApplyWidget(*widget, *skinWindow);
        }
        else if ( const auto* placement = Find(GetPlacements(), name) )
        {
            ApplyPlacement(*placement, *window);
        }
    }
}

// A template because the two frame infos are unrelated types that merely use the same names for
// their boxes.
template <typename Info>
void wxSkinDocument::ApplyBoxes(const Info& info, wxSkinFrameBase& frame)
{
    frame.SetCloseBox(BoxPosition(info.closeBox), Image(info.closeBox.normal));
    frame.SetCloseBoxOver(Image(info.closeBox.over));
    frame.SetCloseBoxPressed(Image(info.closeBox.pressed));
    frame.SetMinimizeBox(BoxPosition(info.minimizeBox), Image(info.minimizeBox.normal));
    frame.SetMinimizeBoxOver(Image(info.minimizeBox.over));
    frame.SetMinimizeBoxPressed(Image(info.minimizeBox.pressed));
    frame.SetMaximizeBox(BoxPosition(info.maximizeBox), Image(info.maximizeBox.normal));
    frame.SetMaximizeBoxOver(Image(info.maximizeBox.over));
    frame.SetMaximizeBoxPressed(Image(info.maximizeBox.pressed));
}

void wxSkinDocument::ApplySimpleFrame(const wxSkinSimpleFrameInfo& info, wxSkinSimpleFrame& frame)
{
    // Hiding spares the user the half-styled steps in between. The earlier state is remembered so
    // that a hidden frame is not brought up by being styled.
    const bool shown = frame.IsShown();
    if ( shown )
        frame.Hide();
    frame.SetSkin(Image(info.skin));
    frame.SetMovable(info.movable);
    frame.SetClientArea(ToRect(info.clientArea));
    ApplyBoxes(info, frame);
    frame.SetTitleBar(ToRect(info.titleBar));
    frame.SetTitleAlignment(info.titlePosition);
    frame.SetFont(TitleFont(info.titleFont));
    frame.UpdateClientSizer();
    if ( !info.layout.empty() )
        BuildLayout(info.layout, frame);
    if ( shown )
        frame.Show();
    // A maximized or minimized frame returns to its normal state once styled; ApplyFrame() has no
    // such step.
    if ( frame.IsMaximized() || frame.IsIconized() )
        frame.Restore();
}

void wxSkinDocument::ApplyFrame(const wxSkinFrameInfo& info, wxSkinFrame& frame)
{
    const bool shown = frame.IsShown();
    if ( shown )
        frame.Hide();

    // These images are kept in variables because their dimensions are needed again for the frame's
    // size below; the others are passed straight on.
    const wxImage top = Image(info.top);
    const wxImage topLeft = Image(info.topLeft);
    const wxImage topRight = Image(info.topRight);
    const wxImage bottom = Image(info.bottom);
    frame.SetTopImage(top);
    frame.SetTopLeftImage(topLeft);
    frame.SetTopRightImage(topRight);
    frame.SetBottomImage(bottom);
    frame.SetBottomLeftImage(Image(info.bottomLeft));
    frame.SetBottomRightImage(Image(info.bottomRight));
    const wxImage left = Image(info.left);
    frame.SetLeftImage(left);
    frame.SetRightImage(Image(info.right));
    frame.SetBodyImage(Image(info.body));
    // The first size: the top row's width and the left column's height.
    auto width = [](const wxImage& image) { return image.IsOk() ? image.GetWidth() : 0; };
    auto height = [](const wxImage& image) { return image.IsOk() ? image.GetHeight() : 0; };
    // With a top piece 200 wide and corners of 20 each, the width is 240. With a top left corner
    // 30 high, a bottom piece of 10 and a left piece of 150, the height is 190. A piece that did
    // not load counts as 0.
    const wxSize size(width(top) + width(topLeft) + width(topRight),
                      height(topLeft) + height(bottom) + height(left));

    frame.SetMovable(info.movable);
    ApplyBoxes(info, frame);
    // The maximize box gets no anchor because ReadFrame() reads none for it.
    frame.SetCloseBoxAnchor(info.closeBox.anchor);
    frame.SetMinimizeBoxAnchor(info.minimizeBox.anchor);
    // The skin gives only the title bar's height for this kind of frame, so the other values are
    // zero.
    frame.SetTitleBar(wxRect(0, 0, 0, info.titleBarHeight));
    frame.SetTitleAlignment(info.titlePosition);
    frame.SetFont(TitleFont(info.titleFont));
    // The size comes before the client sizer and layout, so both work on a frame that already has
    // its skin dimensions.
    frame.SetSize(size);
    frame.UpdateClientSizer();
    if ( !info.layout.empty() )
        BuildLayout(info.layout, frame);
    if ( shown )
        frame.Show();
}

template <typename Frame>
void wxSkinDocument::BuildLayout(const wxString& fileName, Frame& frame)
{
    std::string bytes;
    // An unreadable layout file costs only the layout; the images and boxes already applied stay.
    if ( !SkinFile::Read(Locate(fileName), bytes) )
        return;

    wxGuiBuilder builder(wxGbLayoutTextFromUtf16LE(bytes.data(), bytes.size()));
    builder.Parse(&frame, -1, true);
    // HasLabel() depends on Parse() having run, and the stubs must be in place before Realize()
    // builds the layout. Registered windows that the layout does not name are left out of it.
    for ( const auto& [name, window] : m_windows )
        if ( window && builder.HasLabel(name) )
            builder.RegisterStub(wxGbWindowStub(name, window));
    if ( !builder.Realize(&frame, -1, false) )
        return;
    // The frame takes the sizer; one it cannot place would be lost.
    wxSizer* sizer = builder.GetTopSizer();
    // If the frame refuses the sizer, ownership stays here. Deleting a sizer does not destroy the
    // windows in it, and deleting null does nothing.
    if ( !frame.SetClientSizer(sizer) )
        delete sizer;
}

void wxSkinDocument::ApplyWidget(const wxSkinWidgetInfo& info, wxSkinWindow& window)
{
    // Some kinds lack certain images, such as a gauge's over image, and the failed loads of those
    // empty names should not be reported.
    wxLogNull quiet;
    window.SetNormalImage(Image(info.normal));
    window.SetStateImage(Image(info.state));
    window.SetOverImage(Image(info.over));
    window.SetDisabledImage(Image(info.disabled));
    // Images go first because an automatic size may depend on them: a check box works out its best
    // size through NormalImageSize().
    MoveAndSize(window, info.x, info.y, info.w, info.h);
    window.Show(info.shown);
}

void wxSkinDocument::ApplyPlacement(const wxSkinPlacementInfo& info, wxWindow& window)
{
    // A placement has no images, so it suits any window, including plain toolkit controls.
    MoveAndSize(window, info.x, info.y, info.w, info.h);
    window.Show(info.shown);
}
