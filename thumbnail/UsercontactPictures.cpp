/*
 * Draws the small pictures of a contact row with vector shapes and hands them out by index. The
 * first call of Status or Mark renders the whole set into g_pictures, and later calls return
 * references into that same set. Each picture goes through RenderPicture, which prepares a white
 * bitmap and lets one painter function draw on it. The painters fill the tile or box first and lay
 * the glyph on top. A toolkit module frees the set at shutdown, so the references must not be used
 * after that, and the toolkit must be running before the first request.
 */
#include "thumbnail/UsercontactPictures.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/module.h>

#include <functional>
#include <memory>

namespace
{

// The odd size puts the middle of a tile at 11.5, the point the glyph coordinates below are laid
// out around.
const wxSize StatusSize(23, 23);
const wxSize MarkSize(24, 22);

// The pictures sit on the contact row's white, so that is their opaque backdrop.
const wxColour RowWhite(255, 255, 255);
const wxColour GlyphWhite(255, 255, 255);
const wxColour OfflineTile(214, 218, 223);
const wxColour OfflineCross(128, 135, 145);
const wxColour OnlineTile(52, 178, 82);
const wxColour AwayTile(245, 166, 35);
const wxColour BusyTile(224, 58, 62);
const wxColour BoxBorder(176, 182, 190);
const wxColour BoxFill(236, 239, 242);
const wxColour TickGreen(40, 160, 72);

using Painter = std::function<void(wxGraphicsContext&)>;

// Renders an opaque picture: the backdrop first, then the painter's shapes
// with antialiasing, at a resolution where one unit is one pixel.
wxBitmap RenderPicture(const wxSize& size, const Painter& paint)
{
    // A depth of 24 bits leaves no alpha channel, so the backdrop becomes part of the picture and
    // shows in the rounded corners.
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(RowWhite));
    dc.Clear();
    {
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        paint(*gc);
    }
    // A bitmap still selected into one DC cannot be selected into another, so it is released
    // before it is handed out.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

void SetGlyphPen(wxGraphicsContext& gc, const wxColour& colour, double width)
{
    gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(colour).Width(width)
                               .Cap(wxCAP_ROUND).Join(wxJOIN_ROUND)));
}

// Leaves the pen empty and the brush in the tile colour, so a painter must set its own pen or
// brush before drawing its glyph.
void FillTile(wxGraphicsContext& gc, const wxColour& colour)
{
    gc.SetPen(wxNullPen);
    gc.SetBrush(wxBrush(colour));
    // Covers 0.5 to 22.5 both ways, which keeps the antialiased edge inside the 23 pixel tile.
    gc.DrawRoundedRectangle(0.5, 0.5, StatusSize.x - 1, StatusSize.y - 1, 5);
}

// Builds one connected path, so that the pen's round join applies at the bends. Strokes that do
// not touch need a call each, as the two arms of the offline cross do.
void StrokePolyline(wxGraphicsContext& gc, std::initializer_list<wxPoint2DDouble> points)
{
    wxGraphicsPath path = gc.CreatePath();
    bool first = true;
    for ( const wxPoint2DDouble& point : points )
    {
        if ( first )
            path.MoveToPoint(point);
        else
            path.AddLineToPoint(point);
        first = false;
    }
    gc.StrokePath(path);
}

void PaintOffline(wxGraphicsContext& gc)
{
    FillTile(gc, OfflineTile);
    SetGlyphPen(gc, OfflineCross, 2.4);
    StrokePolyline(gc, { {7.5, 7.5}, {15.5, 15.5} });
    StrokePolyline(gc, { {15.5, 7.5}, {7.5, 15.5} });
}

void PaintOnline(wxGraphicsContext& gc)
{
    FillTile(gc, OnlineTile);
    SetGlyphPen(gc, GlyphWhite, 2.6);
    StrokePolyline(gc, { {6.5, 12.0}, {10.0, 15.5}, {16.5, 7.5} });
}

void PaintAway(wxGraphicsContext& gc)
{
    FillTile(gc, AwayTile);
    SetGlyphPen(gc, GlyphWhite, 1.8);
    // Without a brush only the ring of the clock face is drawn. It is centred on 11.5, where the
    // two hands meet.
    gc.SetBrush(wxNullBrush);
    gc.DrawEllipse(5.0, 5.0, 13.0, 13.0);
    StrokePolyline(gc, { {11.5, 7.5}, {11.5, 11.5}, {14.5, 13.0} });
}

void PaintBusy(wxGraphicsContext& gc)
{
    FillTile(gc, BusyTile);
    gc.SetPen(wxNullPen);
    gc.SetBrush(wxBrush(GlyphWhite));
    gc.DrawRoundedRectangle(5.5, 10.0, 12.0, 3.0, 1.5);
}

// A handset: a bar for the handle with a cup at each end, the cups facing
// up, turned by 45 degrees so that the earpiece is at the top left.
void PaintCall(wxGraphicsContext& gc)
{
    FillTile(gc, OnlineTile);
    // Follows FillTile, which works in untransformed coordinates. Moving the origin to the middle
    // first makes the rotation turn the handset about its own centre. Nothing undoes the
    // transformation, as each picture has a context of its own.
    gc.Translate(11.5, 11.5);
    gc.Rotate(M_PI / 4);
    gc.SetPen(wxNullPen);
    gc.SetBrush(wxBrush(GlyphWhite));
    wxGraphicsPath handset = gc.CreatePath();
    handset.MoveToPoint(-7.5, -1.5);
    // Rounds the lower outer corner at (-7.5, 3): with radius 3 the curve leaves the side at
    // (-7.5, 0) and meets the bottom edge at (-4.5, 3). The other end mirrors it.
    handset.AddArcToPoint(-7.5, 3.0, -3.0, 3.0, 3.0);
    handset.AddLineToPoint(3.0, 3.0);
    handset.AddArcToPoint(7.5, 3.0, 7.5, -1.5, 3.0);
    handset.AddLineToPoint(7.5, -3.5);
    handset.AddLineToPoint(3.5, -3.5);
    handset.AddLineToPoint(3.5, -0.5);
    handset.AddLineToPoint(-3.5, -0.5);
    handset.AddLineToPoint(-3.5, -3.5);
    handset.AddLineToPoint(-7.5, -3.5);
    handset.CloseSubpath();
    gc.FillPath(handset);
}

void PaintBox(wxGraphicsContext& gc)
{
    gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(BoxBorder).Width(1.0)));
    gc.SetBrush(wxBrush(BoxFill));
    // Centred in the 24 by 22 mark, as (24 - 17) / 2 is 3.5 and (22 - 17) / 2 is 2.5. The half
    // pixels also put the one pixel border on whole pixels.
    gc.DrawRoundedRectangle(3.5, 2.5, 17, 17, 3.5);
}

void PaintEmptyMark(wxGraphicsContext& gc)
{
    PaintBox(gc);
}

void PaintTickedMark(wxGraphicsContext& gc)
{
    PaintBox(gc);
    SetGlyphPen(gc, TickGreen, 2.6);
    StrokePolyline(gc, { {7.5, 11.0}, {11.0, 14.5}, {17.0, 6.5} });
}

// Holds the pictures once drawn; released with the toolkit's other resources.
struct PictureSet
{
    wxBitmap status[UsercontactPictures::StatusCount];
    wxBitmap mark[UsercontactPictures::MarkCount];
};

// Null until the first request and again after the module's OnExit.
std::unique_ptr<PictureSet> g_pictures;

const PictureSet& Pictures()
{
    if ( !g_pictures )
    {
        g_pictures = std::make_unique<PictureSet>();
        PictureSet& set = *g_pictures;
        set.status[0] = RenderPicture(StatusSize, PaintOffline);
        set.status[1] = RenderPicture(StatusSize, PaintOnline);
        set.status[2] = RenderPicture(StatusSize, PaintAway);
        // Copying a wxBitmap shares its data, so this costs no second drawing.
        set.status[3] = set.status[0];
        set.status[4] = RenderPicture(StatusSize, PaintBusy);
        set.status[5] = RenderPicture(StatusSize, PaintCall);
        set.mark[0] = RenderPicture(MarkSize, PaintEmptyMark);
        set.mark[1] = RenderPicture(MarkSize, PaintTickedMark);
    }
    return *g_pictures;
}

// The toolkit creates registered modules at startup and calls OnExit while shutting down.
// Releasing the bitmaps there keeps them from living on until the static destructors, when the
// toolkit is already gone.
class UsercontactPicturesModule : public wxModule
{
public:
    bool OnInit() override { return true; }
    void OnExit() override { g_pictures.reset(); }

private:
    wxDECLARE_DYNAMIC_CLASS(UsercontactPicturesModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(UsercontactPicturesModule, wxModule);

} // anonymous namespace

namespace UsercontactPictures
{

const wxBitmap& Status(int index)
{
    // A bad index raises an assertion where those are enabled and yields picture 0 in either case,
    // so callers get a valid reference.
    wxCHECK_MSG( index >= 0 && index < StatusCount, Pictures().status[0], "bad status index" );
    return Pictures().status[index];
}

const wxBitmap& Mark(int index)
{
    wxCHECK_MSG( index >= 0 && index < MarkCount, Pictures().mark[0], "bad mark index" );
    return Pictures().mark[index];
}

} // namespace UsercontactPictures
