// The page's pictures: no SDL_image there. Decoding goes through stb_image, which Emscripten builds
// into its own sysroot, for PNG and JPEG only: its readers of the other formats are the ones most
// often found unsafe on crafted files, and pictures come from the network. Writing makes an
// uncompressed PNG.
#include "engine/backend/sdl/TextureCodec.h"

#include "engine/backend/sdl/StoredPng.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace Engine::Sdl {

namespace {

bool StartsWith(std::string_view bytes, std::string_view signature) {
    return bytes.size() >= signature.size() && std::memcmp(bytes.data(), signature.data(), signature.size()) == 0;
}

bool IsPngOrJpeg(std::string_view bytes) {
    return StartsWith(bytes, std::string_view("\x89PNG\r\n\x1A\n", 8)) || StartsWith(bytes, "\xFF\xD8\xFF");
}

} // namespace

std::shared_ptr<const Texture2D> DecodeTexture(std::string_view bytes, const TextureLimits& limits, std::string& error) {
    if (!IsPngOrJpeg(bytes) || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "not a PNG or JPEG picture";
        return nullptr;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // The header first, so a picture claiming too many pixels is refused before they are decoded.
    if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0) {
        error = std::string("not a picture: ") + stbi_failure_reason();
        return nullptr;
    }
    if (width > limits.maxSide || height > limits.maxSide) {
        error = "picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is over the limit";
        return nullptr;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (pixels == nullptr) {
        error = std::string("not a picture: ") + stbi_failure_reason();
        return nullptr;
    }
    auto picture = std::make_shared<Texture2D>();
    picture->width = width;
    picture->height = height;
    picture->rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return picture;
}

void InstallTextureDecoder() {
    TextureCodec::SetDecoder(&DecodeTexture);
    TextureCodec::SetEncoder(&EncodePng);
}

std::string EncodePng(const Texture2D& picture) { return WriteStoredPng(picture); }

} // namespace Engine::Sdl
