/*
 * Gives a frame without system decorations its shape, box buttons, dragging, resize grips, window
 * menu and client margins. The box buttons and the fallback menu share command ids, so one set of
 * handlers serves both. A drag is state shared by the mouse handlers: a left press or a menu
 * command sets m_resizeMode and m_dragOffset and captures the mouse, OnMotion moves or sizes the
 * frame, and EndDrag or a lost capture clears the mode. Drags started from the menu also set
 * m_tracking, because no button is held during them.
 */
#include "skin/SkinFrameBase.h"

#include "skin/SkinButton.h"
#include "skin/SkinImage.h"
#include "skin/platform/WindowServices.h"

#include <wx/bitmap.h>
#include <wx/menu.h>
#include <wx/region.h>
#include <wx/sizer.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(wxSkinFrameBase, wxFrame);

wxBEGIN_EVENT_TABLE(wxSkinFrameBase, wxFrame)
    EVT_ERASE_BACKGROUND(wxSkinFrameBase::OnEraseBackground)
    EVT_LEFT_DOWN(wxSkinFrameBase::OnLeftDown)
    EVT_LEFT_UP(wxSkinFrameBase::OnLeftUp)
    EVT_MOTION(wxSkinFrameBase::OnMotion)
    EVT_RIGHT_DOWN(wxSkinFrameBase::OnRightDown)
    EVT_MOUSE_CAPTURE_LOST(wxSkinFrameBase::OnCaptureLost)
    EVT_MENU(wxID_CLOSE_FRAME, wxSkinFrameBase::OnCloseCommand)
    EVT_BUTTON(wxID_CLOSE_FRAME, wxSkinFrameBase::OnCloseCommand)
    EVT_MENU(wxID_MAXIMIZE_FRAME, wxSkinFrameBase::OnMaximizeCommand)
    EVT_BUTTON(wxID_MAXIMIZE_FRAME, wxSkinFrameBase::OnMaximizeCommand)
    EVT_MENU(wxID_ICONIZE_FRAME, wxSkinFrameBase::OnIconizeCommand)
    EVT_BUTTON(wxID_ICONIZE_FRAME, wxSkinFrameBase::OnIconizeCommand)
    EVT_MENU(wxID_RESTORE_FRAME, wxSkinFrameBase::OnRestoreCommand)
    EVT_MENU(wxID_MOVE_FRAME, wxSkinFrameBase::OnMoveCommand)
    EVT_MENU(wxID_RESIZE_FRAME, wxSkinFrameBase::OnSizeCommand)
wxEND_EVENT_TABLE()

wxSkinFrameBase::wxSkinFrameBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                 const wxPoint& pos, const wxSize& size, long style,
                                 const wxString& name)
{
    Create(parent, id, title, pos, size, style, name);
}

bool wxSkinFrameBase::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                             const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name)
{
    // The skin paints every pixel of the face: nothing is erased first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // SetShape works only on a frame created with wxFRAME_SHAPED, so SetShapeFromImage depends on
    // this flag.
    return wxFrame::Create(parent, id, title, pos, size, style | wxFRAME_SHAPED, name);
}

void wxSkinFrameBase::SetTitle(const wxString& title)
{
    wxFrame::SetTitle(title);
    Refresh();
}

int wxSkinFrameBase::TitleX(const wxRect& bar, wxSkinTitlePosition alignment, int textWidth)
{
    // For a bar at x 10 that is 200 wide and a text of 60, the middle position is 80, the right
    // one 149 and the left one 11. The side positions keep one pixel of distance from the bar's
    // end.
    switch ( alignment )
    {
        case wxSKIN_TITLE_MIDDLE:
            return bar.x + bar.width / 2 - textWidth / 2;
        case wxSKIN_TITLE_RIGHT:
            return bar.x + bar.width - textWidth - 1;
        case wxSKIN_TITLE_LEFT:
            break;
    }
    return bar.x + 1;
}

// ----------------------------------------------------------------------------
// boxes
// ----------------------------------------------------------------------------

void wxSkinFrameBase::SetBox(wxSkinButton*& box, wxWindowID id, const wxPoint& pos,
                             const wxImage& normal)
{
    if ( !normal.IsOk() )
    {
        if ( box )
            box->Destroy();
        // box refers to the frame's own member, so clearing it turns the over and pressed setters
        // into no-ops until a box is created again, and keeps the destroyed button from being
        // used.
        box = nullptr;
        return;
    }

    if ( box )
    {
        box->Move(pos);
        box->SetSize(normal.GetSize());
    }
    else
    {
        box = new wxSkinButton(this, id, wxString(), pos, normal.GetSize(), wxBORDER_NONE,
                               "wxSkinButton");
    }
    box->SetNormalImage(normal);
    // The box has its final size already, so no later size change would cut
    // it to the new image.
    box->UpdateWindowShape();
}

bool wxSkinFrameBase::IsOneOfBars(const wxWindow* child) const
{
    // The base class call keeps the frame's menu, tool and status bars counted as bars too.
    return child == m_closeBox || child == m_minimizeBox || child == m_maximizeBox
           || wxFrame::IsOneOfBars(child);
}

void wxSkinFrameBase::SetCloseBox(const wxPoint& pos, const wxImage& normal)
{
    SetBox(m_closeBox, wxID_CLOSE_FRAME, pos, normal);
}

void wxSkinFrameBase::SetCloseBoxOver(const wxImage& image)
{
    if ( m_closeBox )
        m_closeBox->SetOverImage(image);
}

void wxSkinFrameBase::SetCloseBoxPressed(const wxImage& image)
{
    if ( m_closeBox )
        m_closeBox->SetStateImage(image);
}

void wxSkinFrameBase::SetMinimizeBox(const wxPoint& pos, const wxImage& normal)
{
    SetBox(m_minimizeBox, wxID_ICONIZE_FRAME, pos, normal);
}

void wxSkinFrameBase::SetMinimizeBoxOver(const wxImage& image)
{
    if ( m_minimizeBox )
        m_minimizeBox->SetOverImage(image);
}

void wxSkinFrameBase::SetMinimizeBoxPressed(const wxImage& image)
{
    if ( m_minimizeBox )
        m_minimizeBox->SetStateImage(image);
}

void wxSkinFrameBase::SetMaximizeBox(const wxPoint& pos, const wxImage& normal)
{
    SetBox(m_maximizeBox, wxID_MAXIMIZE_FRAME, pos, normal);
}

void wxSkinFrameBase::SetMaximizeBoxOver(const wxImage& image)
{
    if ( m_maximizeBox )
        m_maximizeBox->SetOverImage(image);
}

void wxSkinFrameBase::SetMaximizeBoxPressed(const wxImage& image)
{
    if ( m_maximizeBox )
        m_maximizeBox->SetStateImage(image);
}

void wxSkinFrameBase::OnCloseCommand(wxCommandEvent&)
{
    // Not forced: the close event is sent and may be vetoed.
    Close(false);
}

void wxSkinFrameBase::OnMaximizeCommand(wxCommandEvent&)
{
    // The same command toggles: pressing the maximize box on a maximized frame restores it.
    Maximize(!IsMaximized());
}

void wxSkinFrameBase::OnIconizeCommand(wxCommandEvent&)
{
    Iconize();
}

void wxSkinFrameBase::OnRestoreCommand(wxCommandEvent&)
{
    Restore();
}

// ----------------------------------------------------------------------------
// shape and client sizer
// ----------------------------------------------------------------------------

void wxSkinFrameBase::SetShapeFromImage(const wxImage& image)
{
    if ( !image.IsOk() )
        return;
    const wxBitmap bitmap(SkinImage::WithAlphaAsMask(image));
    // A region made from a masked bitmap leaves out the masked pixels. Without a mask the full
    // rectangle is set, which also undoes an earlier cut.
    if ( bitmap.GetMask() )
        SetShape(wxRegion(bitmap));
    else
        SetShape(wxRegion(0, 0, bitmap.GetWidth(), bitmap.GetHeight()));
}

namespace
{

// The side of a square margin spacer; a client area reaching beyond its
// skin gives no margin rather than a negative one.
int Side(int margin)
{
    return std::max(margin, 0);
}

void SetSpacer(wxSizer* sizer, size_t index, int side)
{
    // The index is checked before the call because wxSizer::GetItem asserts on one that is out of
    // range.
    wxSizerItem* item = sizer && index < sizer->GetItemCount() ? sizer->GetItem(index) : nullptr;
    if ( item && item->IsSpacer() )
        item->AssignSpacer(Side(side), Side(side));
}

} // anonymous namespace

void wxSkinFrameBase::InstallClientSizer(wxSizer* sizer, const Margins& margins)
{
    // The outer sizer stacks the top spacer, a row and the bottom spacer; the row holds the left
    // spacer, the client sizer and the right spacer. UpdateClientMargins finds the spacers by
    // these positions, so a change of order here must be made there as well.
    auto* outer = new wxBoxSizer(wxVERTICAL);
    auto* inner = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(Side(margins.top), Side(margins.top));
    inner->Add(Side(margins.left), Side(margins.left));
    inner->Add(sizer, 1, wxEXPAND);
    inner->Add(Side(margins.right), Side(margins.right));
    outer->Add(inner, 1, wxEXPAND);
    outer->Add(Side(margins.bottom), Side(margins.bottom));
    // The frame takes ownership of the whole tree, including the caller's sizer. The previous tree
    // is deleted here, so the sizer passed in must not still belong to it.
    SetSizer(outer);
    Layout();
}

void wxSkinFrameBase::UpdateClientMargins(const Margins& margins)
{
    if ( wxSizer* outer = GetSizer() )
    {
        // Item 1 is the row around the client sizer. If the frame has a sizer of another
        // structure, inner may be null, which SetSpacer accepts.
        wxSizer* inner = outer->GetItemCount() > 1 ? outer->GetItem(size_t(1))->GetSizer()
                                                   : nullptr;
        SetSpacer(outer, 0, margins.top);
        SetSpacer(inner, 0, margins.left);
        SetSpacer(inner, 2, margins.right);
        SetSpacer(outer, 2, margins.bottom);
    }
    Layout();
}

// ----------------------------------------------------------------------------
// moving, resizing and the window menu
// ----------------------------------------------------------------------------

void wxSkinFrameBase::OnEraseBackground(wxEraseEvent&)
{
    // Nothing is erased: the skin covers the whole face.
}

wxSkinFrameBase::ResizeMode wxSkinFrameBase::GripAt(const wxPoint& point, const wxSize& size)
{
    const int w = size.x;
    const int h = size.y;
    // The corner is tested first because it overlaps both edge strips. In a client area of 300 x
    // 200, (290, 190) is the corner, (295, 100) the right edge and (100, 195) the bottom edge.
    if ( wxRect(w - 15, h - 15, 15, 15).Contains(point) )
        return RESIZE_CORNER;
    if ( wxRect(w - 10, 0, 10, h).Contains(point) )
        return RESIZE_RIGHT;
    if ( wxRect(0, h - 10, w, 10).Contains(point) )
        return RESIZE_BOTTOM;
    return RESIZE_NONE;
}

void wxSkinFrameBase::OnLeftDown(wxMouseEvent& event)
{
    // This press ends a move or resize started from the window menu. It begins no new drag and is
    // not passed on.
    if ( m_tracking )
    {
        EndDrag();
        return;
    }

    const wxPoint point = event.GetPosition();
    bool drag = m_movable || m_titleBar.Contains(point);
    if ( m_resizable )
    {
        const ResizeMode grip = GripAt(point, GetClientSize());
        if ( grip != RESIZE_NONE )
        {
            m_resizeMode = grip;
            // A grip works wherever it lies, not only in a draggable area.
            drag = true;
        }
    }
    if ( drag )
    {
        // Capture keeps motion events coming after the pointer leaves the frame. It is taken only
        // once because EndDrag releases it only once.
        if ( !HasCapture() )
            CaptureMouse();
        // The pointer's distance from the frame's origin, in screen coordinates. A press at (130,
        // 85) on a frame at (100, 80) stores (30, 5); when the pointer reaches (150, 95), OnMotion
        // moves the frame to (120, 90).
        m_dragOffset = ClientToScreen(point) - GetPosition();
    }
    event.Skip();
}

void wxSkinFrameBase::OnLeftUp(wxMouseEvent& event)
{
    // Tracking runs with no button held, so a release must not end it; the next press does.
    if ( !m_tracking )
        EndDrag();
    event.Skip();
}

// Also runs after a plain click that started no drag, so the repaint and the release each check
// that there is something to undo.
void wxSkinFrameBase::EndDrag()
{
    m_tracking = false;
    if ( m_resizeMode != RESIZE_NONE )
    {
        m_resizeMode = RESIZE_NONE;
        Refresh();
    }
    if ( HasCapture() )
        ReleaseMouse();
}

void wxSkinFrameBase::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is already gone at this point and must not be released again, so the state is
    // reset here rather than through EndDrag. wxWidgets expects a window that captures the mouse
    // to handle this event.
    m_tracking = false;
    m_resizeMode = RESIZE_NONE;
}

void wxSkinFrameBase::UpdateCursor(const wxPoint& point)
{
    const wxSize size = GetClientSize();
    const int w = size.x;
    const int h = size.y;
    // The cursor's corner area is smaller than the corner that a press grabs.
    if ( wxRect(w - 10, h - 10, 10, 10).Contains(point) )
        SetCursor(wxCursor(wxCURSOR_SIZENWSE));
    else if ( wxRect(w - 10, 0, 10, h).Contains(point) )
        SetCursor(wxCursor(wxCURSOR_SIZEWE));
    else if ( wxRect(0, h - 10, w, 10).Contains(point) )
        SetCursor(wxCursor(wxCURSOR_SIZENS));
    else
        SetCursor(wxNullCursor);
}

void wxSkinFrameBase::OnMotion(wxMouseEvent& event)
{
    const wxPoint point = event.GetPosition();
    if ( m_resizable )
        UpdateCursor(point);
    // Motion counts as a drag only while this frame holds the capture, with the left button down
    // or tracking active. Other motion has updated the cursor at most.
    if ( !HasCapture() || !(event.LeftIsDown() || m_tracking) )
        return;

    // While sizing, the frame's top left corner stays put, so the pointer's client coordinates
    // serve directly as the new width and height. The two edge modes keep the other dimension as
    // it is.
    switch ( m_resizeMode )
    {
        case RESIZE_CORNER:
            SetSize(point.x, point.y);
            break;
        case RESIZE_RIGHT:
            SetClientSize(point.x, GetClientSize().y);
            break;
        case RESIZE_BOTTOM:
            SetClientSize(GetClientSize().x, point.y);
            break;
        case RESIZE_NONE:
            Move(ClientToScreen(point) - m_dragOffset);
            break;
    }
}

void wxSkinFrameBase::OnRightDown(wxMouseEvent& event)
{
    if ( m_titleBar.Contains(event.GetPosition()) )
        ShowWindowMenu(event.GetPosition());
    else
        event.Skip();
}

void wxSkinFrameBase::ShowWindowMenu(const wxPoint& point)
{
    if ( SkinPlatform::ShowSystemMenu(*this) )
        return;

    // No window manager menu within reach: offer the same commands ourselves.
    wxMenu menu;
    menu.Append(wxID_RESTORE_FRAME, _("&Restore"));
    menu.Append(wxID_MOVE_FRAME, _("&Move"));
    menu.Append(wxID_RESIZE_FRAME, _("&Size"));
    menu.Append(wxID_ICONIZE_FRAME, _("Mi&nimize"));
    menu.Append(wxID_MAXIMIZE_FRAME, _("Ma&ximize"));
    menu.AppendSeparator();
    menu.Append(wxID_CLOSE_FRAME, _("&Close"));
    menu.Enable(wxID_RESTORE_FRAME, IsMaximized() || IsIconized());
    menu.Enable(wxID_MAXIMIZE_FRAME, !IsMaximized());
    // StartTracking does not look at m_resizable, so this entry is what keeps a fixed-size frame
    // from being sized through this menu.
    menu.Enable(wxID_RESIZE_FRAME, m_resizable);
    // PopupMenu returns only after the menu is dismissed, so a menu on the stack lives long
    // enough. The chosen command reaches the handlers in the event table.
    PopupMenu(&menu, point);
}

void wxSkinFrameBase::StartTracking(ResizeMode mode)
{
    m_tracking = true;
    m_resizeMode = mode;
    // There is no press to measure from, so the pointer's current position is used, even if it
    // lies outside the frame. The frame therefore does not jump on the first motion.
    m_dragOffset = wxGetMousePosition() - GetPosition();
    if ( !HasCapture() )
        CaptureMouse();
}

void wxSkinFrameBase::OnMoveCommand(wxCommandEvent&)
{
    StartTracking(RESIZE_NONE);
}

void wxSkinFrameBase::OnSizeCommand(wxCommandEvent&)
{
    const wxSize size = GetClientSize();
    // Corner sizing takes the pointer's position as the new size, so the pointer is first put on
    // the last pixel, (299, 199) for 300 x 200. From anywhere else, the first motion would snap
    // the frame to a very different size.
    WarpPointer(size.x - 1, size.y - 1);
    StartTracking(RESIZE_CORNER);
}
