/*
 * Looks up two physics layer indices by name and keeps each in an optional slot until the next
 * static reset.
 */
#include "game/run/Constants.h"

#include "framework/behaviour/StaticReset.h"
#include "framework/diagnostics/DebugEmpty.h"

#include "engine/physics/PhysicsLayers.h"

#include <optional>
#include <string_view>

namespace Zibber {

namespace {

struct Layers {
    std::optional<int> player;
    std::optional<int> screen;
};

Layers& Cache() {
    static Layers* layers = [] {
        // Registered once, on the first call; the reset empties both slots, so the next read looks
        // the names up again.
        Tolvan::RegisterStaticReset([] { Cache() = Layers{}; });
        return new Layers();
    }();
    return *layers;
}

// A missing layer is a project-settings mistake: the contact rules would silently never match.
int Resolve(std::optional<int>& slot, std::string_view name) {
    if (!slot) {
        slot = Engine::LayerMask::NameToLayer(name);
        // The -1 stays in the slot as a value, so the error is logged once and not on each call.
        if (*slot < 0)
            Tolvan::DebugEmpty::LogErrorFormat("Constants - the physics layer [{0}] is not defined", name);
    }
    return *slot;
}

} // namespace

int Constants::LAYER_PLAYER() {
    return Resolve(Cache().player, "Player");
}
int Constants::LAYER_SCREEN() {
    return Resolve(Cache().screen, "Screen");
}

} // namespace Zibber
