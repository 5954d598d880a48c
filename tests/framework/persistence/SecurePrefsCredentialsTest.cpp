/*
 * Checks that an account saved for one server address comes back after the store is reopened,
 * while another address finds none. The store is on disk so that the account can outlive the
 * reopening. The raw stored text is searched to make sure the secret does not appear in it.
 */
#include "framework/persistence/SecurePrefsCredentials.h"

#include "PersistenceFixture.h"

namespace {

class SecurePrefsCredentialsTest : public PersistenceTest::DataFolderFixture {
protected:
    bool OnDisk() const override { return true; }
};

TEST_F(SecurePrefsCredentialsTest, AnAccountLastsAcrossRunsPerServerAndIsNotStoredInTheClear) {
    Tolvan::SecurePrefsCredentials local("http://127.0.0.1:8787");
    EXPECT_FALSE(local.Load().has_value());
    ASSERT_TRUE(local.Store({"0123abcd", "secret-of-this-installation"}));

    OpenStore(); // as the next run would
    const auto loaded = Tolvan::SecurePrefsCredentials("http://127.0.0.1:8787").Load();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->id, "0123abcd");
    EXPECT_EQ(loaded->secret, "secret-of-this-installation");
    EXPECT_EQ(Stored(local.prefsKey()).find("secret-of-this-installation"), std::string::npos);

    // Another server has an account of its own.
    EXPECT_FALSE(Tolvan::SecurePrefsCredentials("http://127.0.0.1:9999").Load().has_value());
}

} // namespace
