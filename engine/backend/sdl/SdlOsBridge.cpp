#include "engine/backend/sdl/SdlOsBridge.h"

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/TextureCodec.h"
#include "engine/core/Runtime.h"
#include "platform/os/OsBridge.h"

#include <SDL.h>

#include <string>

namespace Engine::Sdl {

void InstallOsBridge() {
    // The bridge checks the address first; the backend's opener checks again and never starts a shell.
    Platform::OsBridge::SetAddressOpener([](std::string_view url) { return SdlBackend::OpenURL(url); });
    Platform::OsBridge::SetClipboardWriter([](std::string_view text) {
        const std::string copy(text);
        return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(copy.c_str()) == 0;
    });
    InstallTextureDecoder();
    // Looked up at each capture: the backend may be replaced or gone by then.
    TextureCodec::SetScreenReader([]() -> std::shared_ptr<const Texture2D> {
        const auto* window = dynamic_cast<const SdlBackend*>(Runtime::backend());
        return window != nullptr ? window->ReadPixels() : nullptr;
    });
}

} // namespace Engine::Sdl
