#pragma once
// A PNG file written without compression: the pixels go into stored deflate blocks, so it needs
// no zlib. For the page, which links no picture library that writes; larger than a compressed
// PNG, read by every PNG reader.

#include "engine/render/Texture2D.h"

#include <string>

namespace Engine::Sdl {

// The PNG of `picture` (8-bit RGBA); empty when its size and pixels disagree or it has none.
std::string WriteStoredPng(const Texture2D& picture);

} // namespace Engine::Sdl
