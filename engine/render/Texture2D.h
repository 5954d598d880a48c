#pragma once
// Pictures made of pixels (downloaded or captured), as opposed to the shapes described as data,
// the codec that turns encoded bytes into one and back, and the capture of the rendered screen.
// A window backend installs them; with none installed decoding, encoding and capturing fail, so
// headless code still runs. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Straight-alpha RGBA, 4 bytes per pixel, rows top to bottom. Immutable once shared.
struct Texture2D {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// What a decoder accepts: larger inputs or pictures are refused.
struct TextureLimits {
    std::size_t maxBytes = 4u << 20; // encoded size
    int maxSide = 2048;              // pixels on either side
};

// Answers the picture, or nullptr with the reason in `error`.
using TextureDecoder =
    std::function<std::shared_ptr<const Texture2D>(std::string_view bytes, const TextureLimits& limits, std::string& error)>;

// Answers the PNG file of a texture, or "" when it cannot.
using TextureEncoder = std::function<std::string(const Texture2D& texture)>;
// Answers the pixels rendered this frame, or nullptr.
using ScreenReader = std::function<std::shared_ptr<const Texture2D>()>;

class TextureCodec {
public:
    static void SetEncoder(TextureEncoder encoder);
    // The PNG of `texture`; "" without an encoder or when it fails.
    static std::string EncodePng(const Texture2D& texture);
    // Installs (or removes) the reader of the rendered frame.
    static void SetScreenReader(ScreenReader reader);
    // The frame as rendered so far; meant for the end of the frame. nullptr without a reader.
    static std::shared_ptr<const Texture2D> ReadScreen();

    // Installs (or, with an empty function, removes) the decoder.
    static void SetDecoder(TextureDecoder decoder);
    // Decodes `bytes` with the installed decoder; nullptr with the reason when it refuses, when
    // the input is over the limits, or when no decoder is installed.
    static std::shared_ptr<const Texture2D> Decode(std::string_view bytes, std::string& error,
                                                 const TextureLimits& limits = {});
};

} // namespace Engine
