#pragma once

// Loading a skin the way the program does, for the two skin targets.

#include <string>

namespace fuzz_support
{

// Writes bytes to the scratch folder under fileName, loads the skin from
// there into a new document and opens every image its descriptions name.
void LoadSkinFrom(const char* fileName, const std::string& bytes);

} // namespace fuzz_support
