#pragma once

// Window kind codes of the layout items.
enum
{
    wxGB_WINDOW_NONE = -1,
    wxGB_WINDOW_SUBSTITUTE = 0,
    wxGB_WINDOW_PANEL = 1,
    wxGB_WINDOW_NOTEBOOK = 2,
    wxGB_WINDOW_BUTTON = 3,
    wxGB_WINDOW_RADIOBUTTON = 4,
    wxGB_WINDOW_TEXTCTRL = 5,
    wxGB_WINDOW_CHECKBOX = 6,
    wxGB_WINDOW_HLINE = 7,
    wxGB_WINDOW_VLINE = 8,
    wxGB_WINDOW_STATICTEXT = 9,
    wxGB_WINDOW_SPACER = 10
};

// Sizer kind codes of the layout items.
enum
{
    wxGB_SIZER_HBOX = 0,
    wxGB_SIZER_VBOX = 1,
    wxGB_SIZER_FLEXGRID = 2,
    wxGB_SIZER_HSTATICBOX = 3,
    wxGB_SIZER_VSTATICBOX = 4,
    wxGB_SIZER_GRID = 5,
    wxGB_SIZER_NONE = 6
};
