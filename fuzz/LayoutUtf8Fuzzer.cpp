// The layout parser fed UTF-8 text, as vantor-layoutcheck reads a layout
// without --utf16: the text ends at the first NUL byte.

#include "FuzzSupport.h"

#include "guibuilder/GuiBuilder.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Prepare();
    const void* nul = std::memchr(data, 0, size);
    const size_t length = nul ? static_cast<const uint8_t*>(nul) - data : size;

    wxGuiBuilder builder(FuzzSupport::TextOf(data, length));
    builder.ParseTopSizer();
    return 0;
}
