// Base64 decoding of arbitrary text: a text that decodes encodes back to itself (there is one text
// per byte sequence), and arbitrary bytes encode and decode back to themselves.

#include "platform/crypto/Base64.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto decoded = Platform::Base64Decode(text)) {
        if (Platform::Base64Encode(*decoded) != text)
            std::abort();
    }
    const std::span<const std::uint8_t> bytes(data, size);
    const auto back = Platform::Base64Decode(Platform::Base64Encode(bytes));
    if (!back || !std::equal(back->begin(), back->end(), bytes.begin(), bytes.end()))
        std::abort();
    return 0;
}
