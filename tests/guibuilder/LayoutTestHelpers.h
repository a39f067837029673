/*
 * Gives layout tests typed access to parsed item trees, readable output for flags and the starting
 * flag value. The item accessors return references into the tree, which must outlive them.
 */
#pragma once

#include "guibuilder/GuiBuilder.h"

#include <ostream>
#include <string>
#include <vector>

// Google Test finds this by argument-dependent lookup, so it must stay in the namespace of
// wxGbFlags.
inline void PrintTo(const wxGbFlags& flags, std::ostream* out)
{
    *out << "(" << flags.proportion << ", 0x" << std::hex << flags.flags << std::dec << ", "
         << flags.border << ")";
}

namespace LayoutTesting
{

// The flags every layout starts with: all four borders and the language's
// centring bit.
constexpr int StartFlags = wxALL | wxCENTRE;

// A wrong index or item type throws, failing the test.
inline const wxGbSizerItem& SizerAt(const wxGbSizerItem& sizer, size_t index)
{
    return dynamic_cast<const wxGbSizerItem&>(*sizer.GetChildren().at(index));
}

inline const wxGbWindowItem& WindowAt(const wxGbSizerItem& sizer, size_t index)
{
    return dynamic_cast<const wxGbWindowItem&>(*sizer.GetChildren().at(index));
}

inline std::vector<std::string> Utf8Lines(const std::vector<wxString>& lines)
{
    std::vector<std::string> out;
    for ( const wxString& line : lines )
        out.push_back(line.utf8_string());
    return out;
}

} // namespace LayoutTesting
