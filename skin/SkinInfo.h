#pragma once

// The descriptions a skin document reads from skin.xml, one struct per kind of
// element. They are plain values: the document owns them, windows copy from them.

#include <wx/string.h>

// Where the title text goes in a frame's title bar.
enum wxSkinTitlePosition
{
    wxSKIN_TITLE_LEFT,
    wxSKIN_TITLE_MIDDLE,
    wxSKIN_TITLE_RIGHT
};

// What a box of a nine-piece frame stays attached to while the frame stretches.
enum wxSkinBoxAnchor
{
    wxSKIN_ANCHOR_ABSOLUTE,
    wxSKIN_ANCHOR_TOP,
    wxSKIN_ANCHOR_TOP_LEFT,
    wxSKIN_ANCHOR_TOP_RIGHT
};

// Widget kinds; they select the "default" images a new widget starts with.
enum wxSkinWidgetKind
{
    wxSKIN_KIND_BUTTON = 0,
    wxSKIN_KIND_CHECKBOX = 1,
    wxSKIN_KIND_RADIOBUTTON = 2,
    wxSKIN_KIND_GAUGE = 3,
    wxSKIN_KIND_SLIDER = 4,
    wxSKIN_KIND_PANEL = 6
};

struct wxSkinRect
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// A frame's title font as the skin gives it; unset unless the skin has "titlefont".
struct wxSkinFontSpec
{
    bool set = false;
    wxString face;
    int size = 0;
    wxString weight;        // "bold", "light", anything else is normal
    bool underline = false;
    bool italic = false;
};

// One of the close, minimize and maximize boxes.
struct wxSkinBoxInfo
{
    wxSkinRect measure;     // only x and y place the box; it takes its image's size
    wxString normal;
    wxString over;
    wxString pressed;
    wxSkinBoxAnchor anchor = wxSKIN_ANCHOR_ABSOLUTE;
};

// A frame drawn from one image ("SimpleFrame").
struct wxSkinSimpleFrameInfo
{
    wxString skin;
    wxString layout;
    wxSkinBoxInfo closeBox;
    wxSkinBoxInfo maximizeBox;
    wxSkinBoxInfo minimizeBox;
    wxSkinRect titleBar;
    wxSkinRect clientArea;
    wxSkinTitlePosition titlePosition = wxSKIN_TITLE_LEFT;
    wxSkinFontSpec titleFont;
    bool movable = false;
};

// A frame composed of nine stretchable pieces ("Frame").
struct wxSkinFrameInfo
{
    wxString layout;
    wxString top;
    wxString topLeft;
    wxString topRight;
    wxString bottom;
    wxString bottomLeft;
    wxString bottomRight;
    wxString left;
    wxString right;
    wxString body;
    wxSkinBoxInfo closeBox;
    wxSkinBoxInfo maximizeBox;
    wxSkinBoxInfo minimizeBox;
    int titleBarHeight = 10;
    wxSkinTitlePosition titlePosition = wxSKIN_TITLE_LEFT;
    wxSkinFontSpec titleFont;
    bool movable = false;
};

// The nine pieces of a "Frame", in the order the frame takes them, each with
// the name of the child element that gives its image.
struct wxSkinFramePiece
{
    const char* element;
    wxString wxSkinFrameInfo::*image;
};

inline constexpr wxSkinFramePiece wxSKIN_FRAME_PIECES[] = {
    {"top", &wxSkinFrameInfo::top},
    {"top_left", &wxSkinFrameInfo::topLeft},
    {"top_right", &wxSkinFrameInfo::topRight},
    {"bottom", &wxSkinFrameInfo::bottom},
    {"bottom_left", &wxSkinFrameInfo::bottomLeft},
    {"bottom_right", &wxSkinFrameInfo::bottomRight},
    {"left", &wxSkinFrameInfo::left},
    {"right", &wxSkinFrameInfo::right},
    {"body", &wxSkinFrameInfo::body},
};

// One element of a widget group ("Buttons", "Checkboxes", ...).
struct wxSkinWidgetInfo
{
    int kind = wxSKIN_KIND_BUTTON;
    bool shown = true;
    int x = -1;
    int y = -1;
    int w = -1;
    int h = -1;
    wxString normal;
    wxString state;
    wxString over;
    wxString disabled;
};

// Position, size and visibility of any window ("Widgets").
struct wxSkinPlacementInfo
{
    int x = -1;
    int y = -1;
    int w = -1;
    int h = -1;
    bool shown = true;
};

// The six attributes of the skin's root element.
struct wxSkinProperties
{
    wxString name;
    wxString author;
    wxString comment;
    wxString screenshot;
    wxString application;
    wxString customInfo;
};
