/*
 * Builds a whole PNG in memory from an RGBA picture without compressing it. WriteStoredPng lays
 * out the filtered rows, wraps them in a zlib stream of stored blocks, and passes that with the
 * header to PutChunk, which frames each part with its length and checksum.
 */
#include "engine/backend/sdl/StoredPng.h"

#include <array>
#include <cstdint>

namespace Engine::Sdl {

namespace {

// Covers the bytes from `from` to the end, so a chunk can be summed where it lies in the output.
// The table is built once, on the first call.
std::uint32_t Crc32(const std::string& bytes, std::size_t from) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i)
        crc = table[(crc ^ static_cast<unsigned char>(bytes[i])) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void PutBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFFu));
}

// Appends a chunk: length, type and data, then the CRC of type and data.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    // The length counts the data alone, while the checksum also covers the type; an empty IEND
    // therefore has length 0 and a checksum over four bytes.
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.append(type, 4);
    out += data;
    PutBigEndian(out, Crc32(out, typeAt));
}

} // namespace

std::string WriteStoredPng(const Texture2D& picture) {
    // The exact size match keeps every row copy below within the pixels.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4)
        return {};
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;

    // The image data: each row behind filter byte 0 (none).
    std::string raw;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        raw.push_back('\0');
        raw.append(reinterpret_cast<const char*>(picture.rgba.data()) + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    }

    // A zlib stream of stored blocks of at most 65535 bytes, then the Adler-32 of the data.
    std::string zlib = {'\x78', '\x01'};
    // A stored block's length field has 16 bits. A 450 x 800 picture has 1,440,800 bytes of rows,
    // which makes 22 blocks, the last of 64,565 bytes.
    constexpr std::size_t kBlock = 65535;
    std::size_t at = 0;
    do {
        const std::size_t length = raw.size() - at < kBlock ? raw.size() - at : kBlock;
        const bool last = at + length == raw.size();
        // Bit 0 marks the final block; the zero bits above it mean stored.
        zlib.push_back(last ? '\x01' : '\x00');
        // The length goes low byte first, followed by its complement. A 1 x 1 picture has 5 bytes,
        // so its block opens with 01 05 00 FA FF.
        zlib.push_back(static_cast<char>(length & 0xFFu));
        zlib.push_back(static_cast<char>(length >> 8));
        zlib.push_back(static_cast<char>(~length & 0xFFu));
        zlib.push_back(static_cast<char>((~length >> 8) & 0xFFu));
        zlib.append(raw, at, length);
        at += length;
    } while (at < raw.size());
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char c : raw) {
        // Reducing at every byte keeps both sums within 16 bits, so they pack into one word.
        a = (a + static_cast<unsigned char>(c)) % 65521u;
        b = (b + a) % 65521u;
    }
    // High byte first, unlike the block lengths above.
    PutBigEndian(zlib, (b << 16) | a);

    std::string header;
    PutBigEndian(header, static_cast<std::uint32_t>(picture.width));
    PutBigEndian(header, static_cast<std::uint32_t>(picture.height));
    header += {'\x08', '\x06', '\x00', '\x00', '\x00'}; // 8 bits, RGBA, deflate, no filter choice, no interlace

    std::string png = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n'};
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", {});
    return png;
}

} // namespace Engine::Sdl
