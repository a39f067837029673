#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxGbWindowItem;
class wxWindow;

// A registration: a label under which other code tells the builder about a
// window, with the size, style and id for a window created under that label.
class wxGbRegWindowBase
{
public:
    wxGbRegWindowBase(const wxString& label, const wxSize& size, long style, int id);
    virtual ~wxGbRegWindowBase();

    // Called after realisation with the window item that carries the label.
    virtual bool Assign(wxGbWindowItem* item) = 0;

    const wxString& GetLabel() const { return m_label; }
    const wxSize& GetSize() const { return m_size; }
    long GetStyle() const { return m_style; }
    int GetId() const { return m_id; }

protected:
    wxString m_label;
    wxSize m_size;
    long m_style;
    int m_id;
};

// Registers a window created elsewhere, to be placed where the layout writes
// "$label". Its id is the label's character sum, the substitute's number.
class wxGbWindowStub : public wxGbRegWindowBase
{
public:
    wxGbWindowStub(const wxString& label, wxWindow* window);

    bool Assign(wxGbWindowItem* item) override;

    wxWindow* GetWindow() const { return m_window; }

    // The sum of the label's characters, each taken as a signed byte.
    static int IdFromLabel(const wxChar* chars, size_t length);
    static int IdFromLabel(const wxString& label) { return IdFromLabel(label.wc_str(), label.length()); }

private:
    wxWindow* m_window;
};
