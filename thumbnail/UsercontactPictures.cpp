#include "thumbnail/UsercontactPictures.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/module.h>

#include <functional>
#include <memory>

namespace
{

const wxSize STATUS_SIZE(23, 23);
const wxSize MARK_SIZE(24, 22);

// The pictures sit on the contact row's white, so that is their opaque backdrop.
const wxColour ROW_WHITE(255, 255, 255);
const wxColour GLYPH_WHITE(255, 255, 255);
const wxColour OFFLINE_TILE(214, 218, 223);
const wxColour OFFLINE_CROSS(128, 135, 145);
const wxColour ONLINE_TILE(52, 178, 82);
const wxColour AWAY_TILE(245, 166, 35);
const wxColour BUSY_TILE(224, 58, 62);
const wxColour BOX_BORDER(176, 182, 190);
const wxColour BOX_FILL(236, 239, 242);
const wxColour TICK_GREEN(40, 160, 72);

using Painter = std::function<void(wxGraphicsContext&)>;

// Renders an opaque picture: the backdrop first, then the painter's shapes
// with antialiasing, at a resolution where one unit is one pixel.
wxBitmap RenderPicture(const wxSize& size, const Painter& paint)
{
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(ROW_WHITE));
    dc.Clear();
    {
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        paint(*gc);
    }
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

void SetGlyphPen(wxGraphicsContext& gc, const wxColour& colour, double width)
{
    gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(colour).Width(width)
                               .Cap(wxCAP_ROUND).Join(wxJOIN_ROUND)));
}

void FillTile(wxGraphicsContext& gc, const wxColour& colour)
{
    gc.SetPen(wxNullPen);
    gc.SetBrush(wxBrush(colour));
    gc.DrawRoundedRectangle(0.5, 0.5, STATUS_SIZE.x - 1, STATUS_SIZE.y - 1, 5);
}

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
    FillTile(gc, OFFLINE_TILE);
    SetGlyphPen(gc, OFFLINE_CROSS, 2.4);
    StrokePolyline(gc, { {7.5, 7.5}, {15.5, 15.5} });
    StrokePolyline(gc, { {15.5, 7.5}, {7.5, 15.5} });
}

void PaintOnline(wxGraphicsContext& gc)
{
    FillTile(gc, ONLINE_TILE);
    SetGlyphPen(gc, GLYPH_WHITE, 2.6);
    StrokePolyline(gc, { {6.5, 12.0}, {10.0, 15.5}, {16.5, 7.5} });
}

void PaintAway(wxGraphicsContext& gc)
{
    FillTile(gc, AWAY_TILE);
    SetGlyphPen(gc, GLYPH_WHITE, 1.8);
    gc.SetBrush(wxNullBrush);
    gc.DrawEllipse(5.0, 5.0, 13.0, 13.0);
    StrokePolyline(gc, { {11.5, 7.5}, {11.5, 11.5}, {14.5, 13.0} });
}

void PaintBusy(wxGraphicsContext& gc)
{
    FillTile(gc, BUSY_TILE);
    gc.SetPen(wxNullPen);
    gc.SetBrush(wxBrush(GLYPH_WHITE));
    gc.DrawRoundedRectangle(5.5, 10.0, 12.0, 3.0, 1.5);
}

// A handset: a bar for the handle with a cup at each end, the cups facing
// up, turned by 45 degrees so that the earpiece is at the top left.
void PaintCall(wxGraphicsContext& gc)
{
    FillTile(gc, ONLINE_TILE);
    gc.Translate(11.5, 11.5);
    gc.Rotate(M_PI / 4);
    gc.SetPen(wxNullPen);
    gc.SetBrush(wxBrush(GLYPH_WHITE));
    wxGraphicsPath handset = gc.CreatePath();
    handset.MoveToPoint(-7.5, -1.5);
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
    gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(BOX_BORDER).Width(1.0)));
    gc.SetBrush(wxBrush(BOX_FILL));
    gc.DrawRoundedRectangle(3.5, 2.5, 17, 17, 3.5);
}

void PaintEmptyMark(wxGraphicsContext& gc)
{
    PaintBox(gc);
}

void PaintTickedMark(wxGraphicsContext& gc)
{
    PaintBox(gc);
    SetGlyphPen(gc, TICK_GREEN, 2.6);
    StrokePolyline(gc, { {7.5, 11.0}, {11.0, 14.5}, {17.0, 6.5} });
}

// Holds the pictures once drawn; released with the toolkit's other resources.
struct PictureSet
{
    wxBitmap status[UsercontactPictures::STATUS_COUNT];
    wxBitmap mark[UsercontactPictures::MARK_COUNT];
};

std::unique_ptr<PictureSet> g_pictures;

const PictureSet& Pictures()
{
    if ( !g_pictures )
    {
        g_pictures = std::make_unique<PictureSet>();
        PictureSet& set = *g_pictures;
        set.status[0] = RenderPicture(STATUS_SIZE, PaintOffline);
        set.status[1] = RenderPicture(STATUS_SIZE, PaintOnline);
        set.status[2] = RenderPicture(STATUS_SIZE, PaintAway);
        set.status[3] = set.status[0];
        set.status[4] = RenderPicture(STATUS_SIZE, PaintBusy);
        set.status[5] = RenderPicture(STATUS_SIZE, PaintCall);
        set.mark[0] = RenderPicture(MARK_SIZE, PaintEmptyMark);
        set.mark[1] = RenderPicture(MARK_SIZE, PaintTickedMark);
    }
    return *g_pictures;
}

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
    wxCHECK_MSG( index >= 0 && index < STATUS_COUNT, Pictures().status[0], "bad status index" );
    return Pictures().status[index];
}

const wxBitmap& Mark(int index)
{
    wxCHECK_MSG( index >= 0 && index < MARK_COUNT, Pictures().mark[0], "bad mark index" );
    return Pictures().mark[index];
}

} // namespace UsercontactPictures
