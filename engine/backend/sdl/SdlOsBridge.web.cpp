// The page's bridge. SDL's browser clipboard only keeps the text inside SDL and reports success,
// and its address opener reports success when the browser blocks the new tab; the page asks the
// browser itself, which answers whether it did. Pictures decode as TextureCodec.web.cpp says.
#include "engine/backend/sdl/SdlOsBridge.h"

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/TextureCodec.h"
#include "engine/core/Runtime.h"
#include "platform/os/OsBridge.h"

#include <emscripten/em_asm.h>

#include <string>

namespace Engine::Sdl {

namespace {

bool OpenInNewTab(std::string_view url) {
    if (!SdlBackend::IsOpenableURL(url))
        return false;
    const std::string text(url);
    return EM_ASM_INT({
               const tab = window.open(UTF8ToString($0), '_blank');
               if (!tab)
                   return 0; // a pop-up blocker
               tab.opener = null;
               return 1;
           },
                      text.c_str()) != 0;
}

// execCommand('copy') answers at once whether the browser took the text (it does within a short
// time of the player's tap); the asynchronous clipboard would answer only later.
bool CopyToClipboard(std::string_view view) {
    const std::string text(view);
    return EM_ASM_INT({
               const area = document.createElement('textarea');
               area.value = UTF8ToString($0);
               area.readOnly = true;
               area.style.position = 'fixed';
               area.style.opacity = '0';
               const before = document.activeElement;
               document.body.appendChild(area);
               area.select();
               let copied = false;
               try {
                   copied = document.execCommand('copy');
               } catch (e) {
                   copied = false;
               }
               document.body.removeChild(area);
               if (before && before.focus)
                   before.focus();
               return copied ? 1 : 0;
           },
                      text.c_str()) != 0;
}

} // namespace

void InstallOsBridge() {
    Platform::OsBridge::SetAddressOpener(&OpenInNewTab);
    Platform::OsBridge::SetClipboardWriter(&CopyToClipboard);
    InstallTextureDecoder();
    // Looked up at each capture: the backend may be replaced or gone by then.
    TextureCodec::SetScreenReader([]() -> std::shared_ptr<const Texture2D> {
        const auto* window = dynamic_cast<const SdlBackend*>(Runtime::backend());
        return window != nullptr ? window->ReadPixels() : nullptr;
    });
}

} // namespace Engine::Sdl
