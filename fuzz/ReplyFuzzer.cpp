// Gateway reply classification on any chat body.

#include "FuzzSupport.h"

#include "messaging/GatewayProtocol.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Prepare();
    const std::optional<GatewayReply> reply = ClassifyReply(FuzzSupport::TextOf(data, size));
    // A camera selection names one camera, or none when the call ended.
    if ( reply && reply->eventType == wxEVT_CAMERA_SELECTED )
    {
        const int camera = reply->payload;
        if ( camera != 1 && camera != 2 && camera != 4 && camera != 8 )
        {
            std::fprintf(stderr, "camera selection with payload %d\n", camera);
            std::abort();
        }
    }
    return 0;
}
