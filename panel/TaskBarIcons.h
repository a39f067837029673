#pragma once

// The notification-area icons of the control panel, one class per connection
// state: MyTaskBarIcon while the messaging client is attached,
// MyTaskBarIconConnecting while it is not. Both offer "Open/Minimize",
// "About" and "Quit" for the panel, which they do not own.

#include <wx/bmpbndl.h>
#include <wx/taskbar.h>
#include <wx/toplevel.h>

class wxMenu;

// What both icons share; the derived classes only bind their own identifiers.
class PanelTaskBarIcon : public wxTaskBarIcon
{
public:
    explicit PanelTaskBarIcon(wxTopLevelWindow* frame) : m_frame(frame) {}

    // Loads the ICO file at its default size and shows it with tooltip. A file
    // that cannot be loaded changes nothing in the tray, silently.
    void ShowPicture(const wxString& iconFile, const wxString& tooltip);

    bool SetIcon(const wxBitmapBundle& icon, const wxString& tooltip = wxString()) override;
    bool RemoveIcon() override;

    // What the tray shows of this icon: the picture and tooltip last set on
    // it, nothing before that or once removed.
    bool ShowsPicture() const { return m_shownPicture.IsOk(); }
    const wxBitmapBundle& GetShownPicture() const { return m_shownPicture; }
    const wxString& GetShownTooltip() const { return m_shownTooltip; }

    wxTopLevelWindow* GetFrame() const { return m_frame; }

    // The About text.
    static const char* const AboutText;

protected:
    // A new menu on every request: open/minimize, a separator, About, Quit.
    wxMenu* BuildMenu(wxWindowID openMinimizeId, wxWindowID aboutId, wxWindowID quitId) const;

    // Minimises and hides the panel, or brings a minimised one back.
    void OpenOrMinimize();
    void OnOpenMinimize(wxCommandEvent& event);
    void OnLeftDoubleClick(wxTaskBarIconEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);

    wxTopLevelWindow* m_frame;

private:
    wxBitmapBundle m_shownPicture;
    wxString m_shownTooltip;
};

class MyTaskBarIcon : public PanelTaskBarIcon
{
public:
    explicit MyTaskBarIcon(wxTopLevelWindow* frame) : PanelTaskBarIcon(frame) {}

    // Brings a minimised panel back to the front; a panel that is not
    // minimised stays as it is.
    void RestoreFrame();

    static const wxWindowID ID_OPEN_MINIMIZE;
    static const wxWindowID ID_QUIT;
    static const wxWindowID ID_ABOUT;

protected:
    wxMenu* CreatePopupMenu() override;

private:
    wxDECLARE_EVENT_TABLE();
};

class MyTaskBarIconConnecting : public PanelTaskBarIcon
{
public:
    explicit MyTaskBarIconConnecting(wxTopLevelWindow* frame) : PanelTaskBarIcon(frame) {}

    static const wxWindowID ID_OPEN_MINIMIZE;
    static const wxWindowID ID_QUIT;
    static const wxWindowID ID_ABOUT;

protected:
    wxMenu* CreatePopupMenu() override;

private:
    wxDECLARE_EVENT_TABLE();
};
