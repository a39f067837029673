/*
 * Gives the item base class defaults that draw and load nothing, so a derived item overrides just
 * what it needs.
 */
#include "thumbnail/ThumbnailItem.h"

wxIMPLEMENT_CLASS(wxThumbnailItem, wxObject);

bool wxThumbnailItem::Draw(wxDC&, wxThumbnailCtrl*, const wxRect&, int)
{
    return false;
}

bool wxThumbnailItem::DrawBackground(wxDC&, wxThumbnailCtrl*, const wxRect&,
                                     const wxRect&, int, int)
{
    return true;
}

bool wxThumbnailItem::LoadPicture(wxThumbnailCtrl*, bool)
{
    return false;
}
