/*
 * Routes decoding, encoding and screen capture to functions that a backend installs at run time.
 * Each hook is a function-local static, created empty on first use, so installing one does not
 * depend on the initialisation order of other globals.
 */
#include "engine/render/Texture2D.h"

namespace Engine {

namespace {
TextureDecoder& Decoder() {
    static TextureDecoder decoder;
    return decoder;
}
TextureEncoder& Encoder() {
    static TextureEncoder encoder;
    return encoder;
}
ScreenReader& Reader() {
    static ScreenReader reader;
    return reader;
}

} // namespace

void TextureCodec::SetEncoder(TextureEncoder encoder) { Encoder() = std::move(encoder); }
// Calling an empty std::function throws std::bad_function_call, hence the test first; ReadScreen
// does the same.
std::string TextureCodec::EncodePng(const Texture2D& texture) { return Encoder() ? Encoder()(texture) : std::string(); }
void TextureCodec::SetScreenReader(ScreenReader reader) { Reader() = std::move(reader); }
std::shared_ptr<const Texture2D> TextureCodec::ReadScreen() { return Reader() ? Reader()() : nullptr; }

void TextureCodec::SetDecoder(TextureDecoder decoder) { Decoder() = std::move(decoder); }

std::shared_ptr<const Texture2D> TextureCodec::Decode(std::string_view bytes, std::string& error,
                                                const TextureLimits& limits) {
    if (bytes.empty()) {
        error = "no bytes";
        return nullptr;
    }
    // Checked before the decoder runs, so oversized input costs no decoding.
    if (bytes.size() > limits.maxBytes) {
        error = "larger than " + std::to_string(limits.maxBytes) + " bytes";
        return nullptr;
    }
    if (!Decoder()) {
        error = "no picture decoder";
        return nullptr;
    }
    std::shared_ptr<const Texture2D> picture = Decoder()(bytes, limits, error);
    // The decoder received the limits, but its result is measured again: with the default maxSide
    // of 2048, a width of 2049 is refused. A null picture passes through with whatever reason the
    // decoder left in error.
    if (picture && (picture->width <= 0 || picture->height <= 0 || picture->width > limits.maxSide ||
                    picture->height > limits.maxSide)) {
        error = "picture of " + std::to_string(picture->width) + " x " + std::to_string(picture->height) +
                " pixels is over the limit";
        return nullptr;
    }
    return picture;
}

} // namespace Engine
