#pragma once
// Pictures made of pixels (downloaded or captured), as opposed to the shapes described as data,
// and the decoder that turns encoded bytes into one. A window backend installs the decoder; with
// none installed every decode fails, so headless code still runs. Main thread only.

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

class TextureCodec {
public:
    // Installs (or, with an empty function, removes) the decoder.
    static void SetDecoder(TextureDecoder decoder);
    // Decodes `bytes` with the installed decoder; nullptr with the reason when it refuses, when
    // the input is over the limits, or when no decoder is installed.
    static std::shared_ptr<const Texture2D> Decode(std::string_view bytes, std::string& error,
                                                 const TextureLimits& limits = {});
};

} // namespace Engine
