#pragma once
// Encoded pictures through SDL_image: decoding from memory (any format SDL_image reads by its
// signature, so a text or an HTML page is refused) and writing PNG. Needs no window.

#include "engine/render/Texture2D.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine::Sdl {

// The picture in `bytes`, or nullptr with the reason. A picture whose header claims more than
// limits.maxSide pixels on a side is refused before its pixels are decoded.
std::shared_ptr<const Texture2D> DecodeTexture(std::string_view bytes, const TextureLimits& limits, std::string& error);
// Installs DecodeTexture and EncodePng as the engine's texture codec.
void InstallTextureDecoder();
// The PNG file of `picture`; empty when it cannot be encoded.
std::string EncodePng(const Texture2D& picture);

} // namespace Engine::Sdl
