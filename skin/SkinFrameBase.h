#pragma once

// What every skinned top-level window shares: no system caption or border,
// the window cut to the opaque pixels of its skin, the close, minimize and
// maximize boxes as skinned buttons, moving by dragging, optional resize
// grips, a title bar that opens the window menu, and the client sizer framed
// by four margin spacers.

#include "skin/SkinInfo.h"

#include <wx/frame.h>
#include <wx/image.h>

#include <memory>
#include <utility>

class wxSkinButton;
class wxSkinDocument;

class wxSkinFrameBase : public wxFrame
{
public:
    // Which grip the current drag uses.
    enum ResizeMode
    {
        RESIZE_NONE,
        RESIZE_CORNER,
        RESIZE_RIGHT,
        RESIZE_BOTTOM
    };

    wxSkinFrameBase() = default;
    wxSkinFrameBase(wxWindow* parent, wxWindowID id, const wxString& title,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxBORDER_NONE, const wxString& name = wxFrameNameStr);

    // The shaped-frame style is always added to style.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxBORDER_NONE, const wxString& name = wxFrameNameStr);

    // The document this frame is styled by, shared with whoever else holds
    // it; the skinned widgets created in the frame afterwards take their
    // default images from it. Null until set.
    const std::shared_ptr<wxSkinDocument>& GetSkinDocument() const { return m_skinDocument; }
    void SetSkinDocument(std::shared_ptr<wxSkinDocument> document)
    {
        m_skinDocument = std::move(document);
    }

    // An empty normal image removes the box; otherwise the box is created or
    // moved to pos and sized to the image. The over and pressed images apply
    // only while the box exists.
    void SetCloseBox(const wxPoint& pos, const wxImage& normal);
    void SetCloseBoxOver(const wxImage& image);
    void SetCloseBoxPressed(const wxImage& image);
    void SetMinimizeBox(const wxPoint& pos, const wxImage& normal);
    void SetMinimizeBoxOver(const wxImage& image);
    void SetMinimizeBoxPressed(const wxImage& image);
    void SetMaximizeBox(const wxPoint& pos, const wxImage& normal);
    void SetMaximizeBoxOver(const wxImage& image);
    void SetMaximizeBoxPressed(const wxImage& image);

    wxSkinButton* GetCloseBox() const { return m_closeBox; }
    wxSkinButton* GetMinimizeBox() const { return m_minimizeBox; }
    wxSkinButton* GetMaximizeBox() const { return m_maximizeBox; }

    // Cuts the frame to the image's opaque pixels (alpha below 128 counts as
    // transparent when the image has no mask).
    void SetShapeFromImage(const wxImage& image);

    // Sets the title and repaints, so that the painted title follows.
    void SetTitle(const wxString& title) override;

    bool IsMovable() const { return m_movable; }
    // A movable frame moves when dragged from any point, not only the title bar.
    void SetMovable(bool movable) { m_movable = movable; }
    bool IsResizable() const { return m_resizable; }
    void SetResizable(bool resizable) { m_resizable = resizable; }
    ResizeMode GetResizeMode() const { return m_resizeMode; }
    // Client coordinates: the drag area, the window-menu area and the box
    // the title is placed in.
    const wxRect& GetTitleBar() const { return m_titleBar; }
    void SetTitleBar(const wxRect& bar) { m_titleBar = bar; }
    wxSkinTitlePosition GetTitleAlignment() const { return m_titleAlignment; }
    void SetTitleAlignment(wxSkinTitlePosition alignment) { m_titleAlignment = alignment; }

    // Where a title textWidth pixels wide starts in bar.
    static int TitleX(const wxRect& bar, wxSkinTitlePosition alignment, int textWidth);

protected:
    // The box buttons sit on the face, not in the client area: a frame
    // without a sizer stretches its only client-area child over the whole
    // frame, and that must never be the close box.
    bool IsOneOfBars(const wxWindow* child) const override;

    // The four margins around a client sizer.
    struct Margins
    {
        int top;
        int left;
        int right;
        int bottom;
    };

    // Installs sizer inside the margins as the frame's sizer (deleting a
    // previous one) and lays the frame out.
    void InstallClientSizer(wxSizer* sizer, const Margins& margins);
    // Gives the margin spacers of an installed client sizer new sizes, where
    // they exist and are spacers, and lays the frame out.
    void UpdateClientMargins(const Margins& margins);

    // The resize grip under point, for a frame of client size size.
    static ResizeMode GripAt(const wxPoint& point, const wxSize& size);

    // The box buttons are child windows, destroyed with the frame.
    wxSkinButton* m_closeBox = nullptr;
    wxSkinButton* m_minimizeBox = nullptr;
    wxSkinButton* m_maximizeBox = nullptr;
    wxRect m_titleBar;
    wxSkinTitlePosition m_titleAlignment = wxSKIN_TITLE_LEFT;

private:
    void SetBox(wxSkinButton*& box, wxWindowID id, const wxPoint& pos, const wxImage& normal);

    void OnEraseBackground(wxEraseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnCloseCommand(wxCommandEvent& event);
    void OnMaximizeCommand(wxCommandEvent& event);
    void OnIconizeCommand(wxCommandEvent& event);
    void OnRestoreCommand(wxCommandEvent& event);
    void OnMoveCommand(wxCommandEvent& event);
    void OnSizeCommand(wxCommandEvent& event);

    void UpdateCursor(const wxPoint& point);
    void ShowWindowMenu(const wxPoint& point);
    // Follows the pointer without a button held, until the next left press:
    // moving or sizing chosen from the window menu.
    void StartTracking(ResizeMode mode);
    void EndDrag();

    std::shared_ptr<wxSkinDocument> m_skinDocument;
    bool m_resizable = false;
    bool m_movable = false;
    bool m_tracking = false;
    ResizeMode m_resizeMode = RESIZE_NONE;
    wxPoint m_dragOffset;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxSkinFrameBase);
    wxDECLARE_EVENT_TABLE();
};
