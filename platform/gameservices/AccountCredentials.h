#pragma once
// Where a networked game-services client keeps the account the server gave this installation:
// its id and secret. The game keeps them in the protected preference store; tests and tools keep
// them in memory. The secret is never logged.

#include <optional>
#include <string>

namespace Platform {

struct AccountCredentials {
    std::string id;
    std::string secret;
};

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // The stored account, or nullopt when this installation has none yet.
    virtual std::optional<AccountCredentials> Load() = 0;
    // Keeps `credentials` in place of any earlier; true once they are durable.
    virtual bool Store(const AccountCredentials& credentials) = 0;
};

// Credentials for the life of the object only.
class MemoryCredentialStore final : public CredentialStore {
public:
    MemoryCredentialStore() = default;
    explicit MemoryCredentialStore(AccountCredentials credentials) : m_credentials(std::move(credentials)) {}
    std::optional<AccountCredentials> Load() override { return m_credentials; }
    bool Store(const AccountCredentials& credentials) override {
        m_credentials = credentials;
        return true;
    }

private:
    std::optional<AccountCredentials> m_credentials;
};

} // namespace Platform
