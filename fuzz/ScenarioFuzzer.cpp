// The simulated client's scenario reader on any text: it either gives a
// scenario or throws its own error, never anything else.

#include "FuzzSupport.h"

#include "messaging/sim/SimScenario.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Prepare();
    try
    {
        ParseScenario(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    }
    catch ( const SimScenarioError& )
    {
    }
    return 0;
}
