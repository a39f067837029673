/*
 * Paints one contact as a row: white background, status tile at the left, name, and gateway mark
 * at the right. The constructor takes its own handles to the shared pictures, and Draw picks from
 * them by status index and gateway flag. Because the flag is read at each draw, a change through
 * SetGateway shows at the next repaint. The handle is stored for callers and not painted.
 */
#include "thumbnail/UsercontactThumbnailItem.h"

#include <wx/dc.h>

wxIMPLEMENT_CLASS(wxUsercontactThumbnailItem, wxThumbnailItem);

wxUsercontactThumbnailItem::wxUsercontactThumbnailItem(const wxString& fileName,
                                                       int statusIndex,
                                                       const wxString& name,
                                                       const wxString& handle,
                                                       bool isGateway)
    : wxThumbnailItem(fileName),
      // An index outside the pictures shows the offline tile rather than
      // reading past them.
      m_statusIndex(statusIndex >= 0 && statusIndex < UsercontactPictures::StatusCount
                    ? statusIndex : 0),
      m_name(name),
      m_handle(handle),
      m_isGateway(isGateway)
{
    // These copies share the bitmap data. The first item built causes the pictures to be rendered,
    // so items need a running toolkit.
    for ( int i = 0; i < UsercontactPictures::StatusCount; ++i )
        m_statusPictures[i] = UsercontactPictures::Status(i);
    for ( int i = 0; i < UsercontactPictures::MarkCount; ++i )
        m_markPictures[i] = UsercontactPictures::Mark(i);
}

namespace
{

size_t Utf16Length(wxUniChar c)
{
    // Characters above 0xFFFF take a surrogate pair in UTF-16.
    return c.GetValue() > 0xFFFF ? 2 : 1;
}

} // anonymous namespace

wxString wxUsercontactThumbnailItem::GetShownName() const
{
    // Names are measured in UTF-16 code units whatever the platform's wide
    // characters are; a character that would be split in two is left out.
    wxString shown;
    size_t units = 0;
    // Runs over the whole name, because the total decides whether dots are added. After 24 plain
    // characters, one of two units brings the total to 26, so the 24 are shown with "...". A name
    // of exactly 25 units stays whole.
    for ( wxUniChar c : m_name )
    {
        units += Utf16Length(c);
        if ( units <= MaxShownNameLength )
            shown += c;
    }
    return units > MaxShownNameLength ? shown + "..." : m_name;
}

bool wxUsercontactThumbnailItem::Draw(wxDC& dc, wxThumbnailCtrl*, const wxRect& rect, int)
{
    // Only the brush is set; outline, text colour and font are whatever the DC holds on entry.
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRoundedRectangle(2, rect.y, rect.width, rect.height, 5);

    const wxBitmap& status = m_statusPictures[m_statusIndex];
    // Centres the tile vertically: in a row 41 high, the 23 pixel tile starts 9 below the top.
    dc.DrawBitmap(status, rect.x + 2, rect.y + (rect.height - status.GetHeight()) / 2);

    dc.DrawText(GetShownName(), status.GetWidth() + 7, rect.y + rect.height / 2 - 10);

    const wxBitmap& mark = m_markPictures[m_isGateway ? 1 : 0];
    dc.DrawBitmap(mark, rect.width - 26, rect.y + (rect.height - mark.GetHeight()) / 2);
    return true;
}
