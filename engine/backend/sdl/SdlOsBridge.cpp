#include "engine/backend/sdl/SdlOsBridge.h"

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/TextureCodec.h"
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
}

} // namespace Engine::Sdl
