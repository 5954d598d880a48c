/*
 * Keeps a list of reset functions, built on first use so registration works even during static
 * initialisation elsewhere.
 */
#include "framework/behaviour/StaticReset.h"

#include <vector>

namespace Tolvan {

namespace {
std::vector<void (*)()>& Resets() {
    static std::vector<void (*)()> resets;
    return resets;
}
} // namespace

void RegisterStaticReset(void (*reset)()) { Resets().push_back(reset); }

void ResetBehaviourStatics() {
    for (auto reset : Resets())
        reset();
}

} // namespace Tolvan
