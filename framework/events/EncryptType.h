#pragma once
// Protected stores: a value kept masked in memory so that a memory scanner does not find it by its
// plain bytes. The mask comes from a per-process random key (drawn once from the operating system)
// and a per-store nonce that changes on every write; reading gives back the exact bits written.

#include "framework/events/Decimal.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Tolvan::EncryptType {

namespace detail {
// The process key, drawn on first use. Thread-safe; lives for the process.
const std::array<std::uint64_t, 4>& ProcessKey();
// A fresh nonce for a new store (per-thread sequence seeded from the key). Thread-safe.
std::uint64_t NewNonce();
// The mask word `index` for `nonce`.
std::uint64_t MaskWord(std::uint64_t nonce, std::size_t index);
} // namespace detail

// A masked T. Copies carry their own mask; not synchronised (like the plain T it stands for).
template <class T> class EncValue {
    static_assert(std::is_trivially_copyable_v<T>, "a protected store holds plain bit patterns");

public:
    // Holds T{} (false, 0).
    EncValue() : EncValue(T{}) {}
    EncValue(const T& value) : m_nonce(detail::NewNonce()) { Store(value); }

    // The exact value last stored.
    T Get() const {
        std::array<unsigned char, sizeof(T)> bytes = m_masked;
        ApplyMask(bytes, m_nonce);
        T value;
        std::memcpy(&value, bytes.data(), sizeof(T));
        return value;
    }

    // Stores `value` under a new mask.
    void Set(const T& value) {
        m_nonce = NextNonce(m_nonce);
        Store(value);
    }

    explicit operator T() const { return Get(); }

    // The plain equality of T against the stored value (a NaN equals nothing).
    bool Equals(const T& value) const { return Get() == value; }
    friend bool operator==(const EncValue& store, const T& value) { return store.Equals(value); }

private:
    static std::uint64_t NextNonce(std::uint64_t nonce) { return nonce * 6364136223846793005ull + 1442695040888963407ull; }

    static void ApplyMask(std::array<unsigned char, sizeof(T)>& bytes, std::uint64_t nonce) {
        for (std::size_t i = 0; i < sizeof(T); i += 8) {
            const std::uint64_t word = detail::MaskWord(nonce, i / 8);
            for (std::size_t b = 0; b < 8 && i + b < sizeof(T); ++b)
                bytes[i + b] ^= static_cast<unsigned char>(word >> (8 * b));
        }
    }

    void Store(const T& value) {
        std::memcpy(m_masked.data(), &value, sizeof(T));
        ApplyMask(m_masked, m_nonce);
    }

    std::array<unsigned char, sizeof(T)> m_masked{};
    std::uint64_t m_nonce = 0;
};

using EncBool = EncValue<bool>;
using EncByte = EncValue<std::uint8_t>;
using EncSByte = EncValue<std::int8_t>;
using EncChar = EncValue<char16_t>;
using EncShort = EncValue<std::int16_t>;
using EncUShort = EncValue<std::uint16_t>;
using EncInt = EncValue<std::int32_t>;
using EncUInt = EncValue<std::uint32_t>;
using EncLong = EncValue<std::int64_t>;
using EncULong = EncValue<std::uint64_t>;
using EncFloat = EncValue<float>;
using EncDouble = EncValue<double>;
using EncDecimal = EncValue<Decimal>;

} // namespace Tolvan::EncryptType
