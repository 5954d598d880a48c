/*
 * Keeps an account's id and secret as one text in the protected store: Store joins them with a
 * colon, Load splits them again.
 */
#include "framework/persistence/SecurePrefsCredentials.h"

#include "framework/persistence/SecurePrefs.h"

#include <utility>

namespace Tolvan {

SecurePrefsCredentials::SecurePrefsCredentials(std::string serverUrl)
    : m_szKey("SERVICES_ACCOUNT " + std::move(serverUrl)) {}

std::optional<Platform::AccountCredentials> SecurePrefsCredentials::Load() {
    // One entry "id:secret", so an account is never half written.
    const std::optional<std::string> text = SecurePrefs::TryGetString(m_szKey);
    if (!text)
        return std::nullopt;
    // The first colon ends the id, so ids must contain none, while a secret may: "a:b:c" loads as
    // "a" and "b:c". An empty id or secret counts as no account.
    const std::size_t colon = text->find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text->size())
        return std::nullopt;
    return Platform::AccountCredentials{text->substr(0, colon), text->substr(colon + 1)};
}

bool SecurePrefsCredentials::Store(const Platform::AccountCredentials& credentials) {
    return SecurePrefs::SetString(m_szKey, credentials.id + ":" + credentials.secret);
}

} // namespace Tolvan
