#pragma once
// Packing and unpacking of 16-bit halves of 32-bit values and 8-bit halves of 16-bit values,
// two's complement throughout.

#include <cstdint>

namespace Tolvan {

class UtilBytes {
public:
    // (highPart << 16) | (lowPart as unsigned 16 bits).
    static constexpr std::int32_t MakeLong(std::int16_t lowPart, std::int16_t highPart) {
        return static_cast<std::int32_t>(
            (static_cast<std::uint32_t>(static_cast<std::uint16_t>(highPart)) << 16) |
            static_cast<std::uint16_t>(lowPart));
    }
    // The low 16 bits, as signed 16-bit.
    static constexpr std::int16_t LoWord(std::int32_t dword) {
        return static_cast<std::int16_t>(
            static_cast<std::uint16_t>(static_cast<std::uint32_t>(dword) & 0xFFFFu));
    }
    // The value shifted right by 16 (arithmetic), as signed 16-bit.
    static constexpr std::int16_t HiWord(std::int32_t dword) {
        return static_cast<std::int16_t>(dword >> 16);
    }
    // lowPart | (highPart << 8), as signed 16-bit.
    static constexpr std::int16_t MakeWord(std::uint8_t lowPart, std::uint8_t highPart) {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(lowPart | (highPart << 8)));
    }
    // The low 8 bits.
    static constexpr std::uint8_t LoByte(std::int16_t word) {
        return static_cast<std::uint8_t>(static_cast<std::uint16_t>(word) & 0xFFu);
    }
    // The value shifted right by 8 (arithmetic), as a byte.
    static constexpr std::uint8_t HiByte(std::int16_t word) { return static_cast<std::uint8_t>(word >> 8); }
};

} // namespace Tolvan
