#include "framework/ui/ReduceMotion.h"

#include "framework/behaviour/StaticReset.h"

namespace Tolvan {

PrefsBool& ReduceMotion::setting() {
    static auto* value = [] {
        // A fresh copy rereads the store, as a new process would.
        RegisterStaticReset([] { setting() = PrefsBool(PREFS_REDUCE_MOTION, false); });
        return new PrefsBool(PREFS_REDUCE_MOTION, false);
    }();
    return *value;
}

} // namespace Tolvan
