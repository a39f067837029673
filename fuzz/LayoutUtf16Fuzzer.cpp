// The layout parser fed the bytes of a layout file, decoded from UTF-16LE as
// the skin engine decodes the layout files a skin names.

#include "FuzzSupport.h"

#include "guibuilder/GbLayoutText.h"
#include "guibuilder/GuiBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Prepare();
    wxGuiBuilder builder(wxGbLayoutTextFromUtf16LE(data, size));
    builder.ParseTopSizer();
    return 0;
}
