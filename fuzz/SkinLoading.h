#pragma once

// Loading a skin the way the program does, for the two skin targets.

#include <string>

namespace FuzzSupport
{

// Writes bytes to the scratch folder under fileName, reads the skin from
// there as the program does and opens every image its descriptions name.
void LoadSkinFrom(const char* fileName, const std::string& bytes);

} // namespace FuzzSupport
