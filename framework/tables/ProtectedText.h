#pragma once
// The protected form of encrypted text resources: the Base64 text of the resource text sealed
// with authenticated encryption under the game's resource key, with the resource path bound in
// (so one protected resource cannot stand in for another). The key is configuration that the
// game sets at start; none is built into the code, and without one no protected text opens.
// Header only; users link Zibber::platform_crypto (through Zibber::tolvan_persistence).
// Main thread only.

#include "platform/crypto/Base64.h"
#include "platform/crypto/SecretBox.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvan {

class ProtectedText {
public:
    // Sets (or, with nullopt, clears) the key of protected resources; lives for the process.
    static void SetKey(const std::optional<Platform::SecretKey>& key) { Key() = key; }
    // Whether a key is set.
    static bool hasKey() { return Key().has_value(); }

    // The protected form of `text` for the resource at `path` (the build's resource tool).
    // Empty without a key.
    static std::string Protect(std::string_view path, std::string_view text) {
        if (!Key())
            return {};
        return Platform::Base64Encode(Platform::Seal(*Key(), Bytes(text), Bytes(Associated(path))));
    }

    // The text of a protected resource at `path`; nullopt without a key, or when the protected
    // text was changed, made for another path or under another key.
    static std::optional<std::string> Open(std::string_view path, std::string_view protectedText) {
        if (!Key())
            return std::nullopt;
        std::string_view trimmed = protectedText;
        while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r'))
            trimmed.remove_suffix(1); // resource files may end in a line break
        const std::optional<std::vector<std::uint8_t>> sealed = Platform::Base64Decode(trimmed);
        if (!sealed)
            return std::nullopt;
        const std::optional<std::vector<std::uint8_t>> plain =
            Platform::Open(*Key(), *sealed, Bytes(Associated(path)));
        if (!plain)
            return std::nullopt;
        return std::string(plain->begin(), plain->end());
    }

private:
    static std::optional<Platform::SecretKey>& Key() {
        static std::optional<Platform::SecretKey> key;
        return key;
    }
    static std::string Associated(std::string_view path) {
        return "Tolvan.ProtectedText.1|" + std::string(path);
    }
    static std::span<const std::uint8_t> Bytes(std::string_view text) {
        return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    }
};

} // namespace Tolvan
