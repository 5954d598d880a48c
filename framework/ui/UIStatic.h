#pragma once
// The process-wide state of a UI class: made on first use, kept for the process, and returned to
// its first-use value by the test reset (ResetBehaviourStatics). Owner tells classes apart that
// keep the same type. Main thread only.

#include "framework/behaviour/StaticReset.h"

namespace Tolvan {

template <class Owner, class T> T& UIStatic() {
    static T* value = [] {
        RegisterStaticReset([] { UIStatic<Owner, T>() = T{}; });
        return new T();
    }();
    return *value;
}

} // namespace Tolvan
