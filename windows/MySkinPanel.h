#pragma once

// A skinned panel holding one thumbnail list, filled by the derived list
// panels from the messaging client's data.

#include "skin/SkinPanel.h"
#include "thumbnail/ThumbnailCtrl.h"

class MessagingConnection;
class wxThumbnailCtrl;
class wxThumbnailEvent;

class MySkinPanel : public wxSkinPanel
{
public:
    // The list's style: both scroll bars, a sunken border, several items
    // selectable and two caption lines. Two more bits go with them as they
    // always have; the list gives them no meaning.
    static constexpr long UndefinedListBits = 0x20 | 0x40;
    static constexpr long ListStyle = wxVSCROLL | wxHSCROLL | wxBORDER_SUNKEN
                                       | wxTHUMBNAIL_MULTI_SELECT | wxTHUMBNAIL_TWO_CAPTIONS
                                       | UndefinedListBits;

    // connection is not owned and may be null; the list is created with
    // size and pictureSize.
    MySkinPanel(MessagingConnection* connection, wxWindow* parent, wxWindowID id,
                const wxSize& size, const wxSize& pictureSize);

    // Fills the list; nothing here.
    virtual void FillList();

    wxThumbnailCtrl* GetThumbnails() const { return m_thumbnails; }

protected:
    // A child window, destroyed with the panel.
    wxThumbnailCtrl* m_thumbnails = nullptr;
    wxWindow* m_owner = nullptr;
    MessagingConnection* m_connection = nullptr;

private:
    void OnListClick(wxThumbnailEvent& event);

    wxDECLARE_CLASS(MySkinPanel);
    wxDECLARE_NO_COPY_CLASS(MySkinPanel);
    wxDECLARE_EVENT_TABLE();
};
