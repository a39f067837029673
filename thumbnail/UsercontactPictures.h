#pragma once

#include <wx/bitmap.h>

// The built-in pictures of a contact row: six online-status tiles and the two
// looks of the gateway mark. They are drawn by the program itself the first
// time they are asked for and shared by every contact item.
namespace UsercontactPictures
{

constexpr int StatusCount = 6;
constexpr int MarkCount = 2;

// Status tile 0 to 5; status 3 is the very same bitmap as status 0.
const wxBitmap& Status(int index);
// Mark 0 is the empty check box, mark 1 the ticked one.
const wxBitmap& Mark(int index);

} // namespace UsercontactPictures
