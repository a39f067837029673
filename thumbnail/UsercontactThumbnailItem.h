#pragma once

#include "thumbnail/ThumbnailItem.h"
#include "thumbnail/UsercontactPictures.h"

#include <wx/bitmap.h>

// One messaging contact in the contact list: a rounded white row with the
// contact's online-status tile, name and gateway mark. Selection and focus
// are not shown; the mark is what the user toggles.
class wxUsercontactThumbnailItem : public wxThumbnailItem
{
public:
    // Names longer than this many UTF-16 code units are cut and get "...".
    static constexpr size_t MaxShownNameLength = 25;

    wxUsercontactThumbnailItem(const wxString& fileName, int statusIndex,
                               const wxString& name, const wxString& handle,
                               bool isGateway);

    bool Draw(wxDC& dc, wxThumbnailCtrl* ctrl, const wxRect& rect, int state) override;

    int GetStatusIndex() const { return m_statusIndex; }
    const wxString& GetName() const { return m_name; }
    wxString GetHandle() const { return m_handle; }
    bool IsGateway() const { return m_isGateway; }
    void SetGateway(bool isGateway) { m_isGateway = isGateway; }

    // The name as the row shows it.
    wxString GetShownName() const;

private:
    wxBitmap m_statusPictures[UsercontactPictures::StatusCount];
    wxBitmap m_markPictures[UsercontactPictures::MarkCount];
    int m_statusIndex;
    wxString m_name;
    wxString m_handle;
    bool m_isGateway;

    wxDECLARE_CLASS(wxUsercontactThumbnailItem);
};
