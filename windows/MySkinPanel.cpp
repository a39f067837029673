/*
 * Sets up a skinned panel around one thumbnail list that starts without rows; filling it and
 * reacting to clicks are empty defaults for derived panels to replace.
 */
#include "windows/MySkinPanel.h"

#include "thumbnail/ThumbnailCtrl.h"
#include "windows/WindowIds.h"

wxIMPLEMENT_CLASS(MySkinPanel, wxSkinPanel);

// Clicks on the list mean nothing to a plain panel; derived panels replace
// the single click.
wxBEGIN_EVENT_TABLE(MySkinPanel, wxSkinPanel)
    EVT_THUMBNAIL_LEFT_CLICK(WindowIds::ContactList, MySkinPanel::OnListClick)
    EVT_THUMBNAIL_LEFT_DCLICK(WindowIds::ContactList, MySkinPanel::OnListClick)
wxEND_EVENT_TABLE()

MySkinPanel::MySkinPanel(MessagingConnection* connection, wxWindow* parent, wxWindowID id,
                         const wxSize& size, const wxSize& pictureSize)
    : wxSkinPanel(parent, id, wxDefaultPosition, size, wxBORDER_NONE, "wxSkinPanel"),
      m_owner(parent),
      m_connection(connection)
{
    // The id has to match the one in the event table, or clicks on the list would not reach the
    // handlers.
    m_thumbnails = new wxThumbnailCtrl(this, WindowIds::ContactList, wxDefaultPosition, size,
                                       ListStyle, pictureSize);
}

void MySkinPanel::FillList()
{
}

void MySkinPanel::OnListClick(wxThumbnailEvent&)
{
}
