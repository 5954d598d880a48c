// The page sees no interfaces or routes: it has the browser's online flag (navigator.onLine),
// and, where the browser tells it (navigator.connection.type), whether that is mobile data.
#include "platform/network/Reachability.h"

#include <emscripten/em_asm.h>

namespace Platform {

NETWORK_REACHABILITY ReadDeviceReachability() {
    const int state = EM_ASM_INT({
        if (typeof navigator === 'undefined' || navigator.onLine === false)
            return 0;
        const connection = navigator.connection;
        return connection && connection.type === 'cellular' ? 1 : 2;
    });
    return static_cast<NETWORK_REACHABILITY>(state);
}

} // namespace Platform
