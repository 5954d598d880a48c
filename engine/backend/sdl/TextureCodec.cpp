/*
 * Turns encoded picture bytes into tightly packed RGBA pixels, and such pixels into a PNG, through
 * SDL_image and entirely in memory. Decoding applies the side limit to a peeked PNG header and
 * again to the decoded surface, then converts the format and copies the rows out.
 * InstallTextureDecoder hands both directions to TextureCodec.
 */
#include "engine/backend/sdl/TextureCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace Engine::Sdl {

namespace {

// Width and height from a PNG header, without decoding; false when it is not a PNG header.
bool PngSize(std::string_view bytes, std::uint32_t& width, std::uint32_t& height) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes reach the end of the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then two sizes of 4 bytes.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 16;
    // PNG stores sizes high byte first: 00 00 01 00 gives 256. Widening before the shift keeps a
    // high byte out of int's sign bit.
    width = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
    height = (std::uint32_t{p[4]} << 24) | (std::uint32_t{p[5]} << 16) | (std::uint32_t{p[6]} << 8) | p[7];
    return true;
}

} // namespace

std::shared_ptr<const Texture2D> DecodeTexture(std::string_view bytes, const TextureLimits& limits, std::string& error) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const auto maxSide = static_cast<std::uint32_t>(limits.maxSide);
    if (PngSize(bytes, width, height) && (width > maxSide || height > maxSide)) {
        error = "picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is over the limit";
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    // The 1 makes SDL_image close the stream, on failure too, so no path below closes it.
    SDL_Surface* loaded = IMG_Load_RW(source, 1);
    if (loaded == nullptr) {
        error = std::string("not a picture: ") + IMG_GetError();
        return nullptr;
    }
    // Formats that PngSize doesn't recognise meet the limit only here, after decoding.
    if (loaded->w > limits.maxSide || loaded->h > limits.maxSide) {
        error = "picture of " + std::to_string(loaded->w) + " x " + std::to_string(loaded->h) +
                " pixels is over the limit";
        SDL_FreeSurface(loaded);
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    auto picture = std::make_shared<Texture2D>();
    picture->width = rgba->w;
    picture->height = rgba->h;
    picture->rgba.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
    // Rows are copied one by one because a surface's pitch may exceed width * 4. With width 3 and
    // pitch 16, row 2 is read from byte 32 and written at byte 24.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(picture->rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return picture;
}

void InstallTextureDecoder() {
    TextureCodec::SetDecoder(&DecodeTexture);
    TextureCodec::SetEncoder(&EncodePng);
}

std::string EncodePng(const Texture2D& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4)
        return {};
    // The surface borrows the picture's pixels, so `picture` must outlive it, and SDL_FreeSurface
    // leaves them alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(picture.rgba.data()),
                                                              picture.width, picture.height, 32, picture.width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
        return {};
    std::string out;
    // Stored deflate blocks, a filter byte per row and the chunk headers bound any PNG of them.
    const std::size_t capacity = picture.rgba.size() + picture.rgba.size() / 8 +
                                 static_cast<std::size_t>(picture.height) + 4096;
    // A memory stream cannot grow, so the room is made first: 100 x 50 pixels get 20000 + 2500 +
    // 50 + 4096 = 26646 bytes.
    std::string buffer(capacity, '\0');
    SDL_RWops* sink = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    if (sink != nullptr) {
        // The 0 leaves the stream open, since its position afterwards is the file's length. On
        // failure `out` stays empty.
        if (IMG_SavePNG_RW(surface, sink, 0) == 0)
            out.assign(buffer.data(), static_cast<std::size_t>(SDL_RWtell(sink)));
        SDL_RWclose(sink);
    }
    SDL_FreeSurface(surface);
    return out;
}

} // namespace Engine::Sdl
