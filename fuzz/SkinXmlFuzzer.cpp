// The skin loader on any skin.xml text in a skin folder.

#include "SkinLoading.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::LoadSkinFrom("skin.xml", std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
