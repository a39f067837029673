#include "skin/SkinWindow.h"

#include "skin/SkinDocument.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxSkinWindow, wxWindow);

wxSkinWindow::wxSkinWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                           const wxSize& size, long style, const wxString& name, int kind)
{
    Create(parent, id, pos, size, style, name, kind);
}

bool wxSkinWindow::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                          const wxSize& size, long style, const wxString& name, int kind)
{
    m_kind = kind;
    if ( !wxWindow::Create(parent, id, pos, size, style, name) )
        return false;
    if ( wxSkinDocument* document = wxSkinDocument::Get() )
        document->AssignDefaultImages(this);
    return true;
}
