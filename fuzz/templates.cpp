// A bullet or object template read from JSON text, then built in a fresh world as the game would
// build a bullet: with the game's component types and layer names registered.
#include "game/scene/GameScene.h"

#include "engine/core/Runtime.h"
#include "engine/core/Template.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        Zibber::GameScene::ApplyLayerSettings();
        Zibber::GameScene::RegisterComponentTypes();
        return true;
    }();
    (void)registered;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto templ = Engine::Template::Parse(text, &error);
    if (templ) {
        templ->Instantiate();
        Engine::Runtime::Reset();
    }
    return 0;
}
