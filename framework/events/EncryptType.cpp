/*
 * Supplies the masks EncValue XORs over its bytes, derived from one random process key and a
 * per-thread nonce sequence.
 */
#include "framework/events/EncryptType.h"

#include "platform/crypto/SecureRandom.h"

namespace Tolvan::EncryptType::detail {

namespace {
std::uint64_t Mix(std::uint64_t x) {
    // splitmix64 finaliser: spreads every input bit over the whole word.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
} // namespace

const std::array<std::uint64_t, 4>& ProcessKey() {
    static const std::array<std::uint64_t, 4> key = [] {
        std::array<std::uint64_t, 4> drawn{};
        Platform::SecureRandomBytes(drawn.data(), sizeof drawn);
        return drawn;
    }();
    return key;
}

std::uint64_t NewNonce() {
    // The variable's own address differs between live threads, so their sequences start apart
    // without a lock.
    thread_local std::uint64_t sequence = Mix(ProcessKey()[3] ^ reinterpret_cast<std::uintptr_t>(&sequence));
    sequence = Mix(sequence);
    return sequence;
}

std::uint64_t MaskWord(std::uint64_t nonce, std::size_t index) {
    const auto& key = ProcessKey();
    // Must stay a pure function of nonce, index and key: reading recomputes the same word to undo
    // the XOR. Index 3 wraps, pairing key[3] with key[0].
    return Mix(nonce ^ key[index % key.size()]) ^ key[(index + 1) % key.size()];
}

} // namespace Tolvan::EncryptType::detail
