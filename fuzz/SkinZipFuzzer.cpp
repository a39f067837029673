// The skin loader on any ZIP archive: skin.xml and the images it names are
// read from inside the archive.

#include "SkinLoading.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::LoadSkinFrom("skin.zip", std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
