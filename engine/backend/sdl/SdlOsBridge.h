#pragma once
// Puts SDL behind the operating-system bridge of platform/os and the engine's texture decoder:
// addresses open through SDL's address opener, text goes to SDL's clipboard, pictures decode
// with SDL_image, screenshots read the window's renderer. Needs SDL's video for the clipboard only.
// The page's form (SdlOsBridge.web.cpp) asks the browser for the clipboard and new tabs instead.

namespace Engine::Sdl {

// Installs the opener, the clipboard writer, the texture codec and the screen reader.
void InstallOsBridge();

} // namespace Engine::Sdl
