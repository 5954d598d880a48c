#pragma once
// The game-services account of this installation kept in the protected preference store, one
// entry per server address, so that pointing the game at another server makes another account
// there instead of offering this one's secret to it. The secret is never logged.

#include "platform/gameservices/AccountCredentials.h"

#include <string>

namespace Tolvan {

class SecurePrefsCredentials final : public Platform::CredentialStore {
public:
    // The account for the server at `serverUrl`.
    explicit SecurePrefsCredentials(std::string serverUrl);

    std::optional<Platform::AccountCredentials> Load() override;
    bool Store(const Platform::AccountCredentials& credentials) override;

    // The protected store's key of the entry ("SERVICES_ACCOUNT " + the address).
    const std::string& prefsKey() const { return m_szKey; }

private:
    std::string m_szKey;
};

} // namespace Tolvan
