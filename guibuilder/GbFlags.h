#pragma once

// How an item sits in its enclosing sizer: the three numbers that wxSizer::Add
// takes. Kept as plain numbers because the layout text sets flag bits that
// wxSizerFlags offers no setter for (wxCENTRE among them).
struct wxGbFlags
{
    int proportion = 0;
    int flags = 0;
    int border = 0;
};

inline bool operator==(const wxGbFlags& a, const wxGbFlags& b)
{
    return a.proportion == b.proportion && a.flags == b.flags && a.border == b.border;
}
