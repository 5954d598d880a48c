/*
 * Checks that a 32-byte hash of a secret, bound to its account, matches only that same pair.
 */
#include "platform/crypto/SecretHash.h"

#include <gtest/gtest.h>

namespace {

using Platform::AccountSecretMatches;
using Platform::HashAccountSecret;

TEST(SecretHash, OnlyTheSameSecretOfTheSameAccountMatches) {
    const auto stored = HashAccountSecret("account-a", "secret-1");
    EXPECT_EQ(stored.size(), 32u);
    EXPECT_TRUE(AccountSecretMatches("account-a", "secret-1", stored));
    EXPECT_FALSE(AccountSecretMatches("account-a", "secret-2", stored));
    EXPECT_FALSE(AccountSecretMatches("account-a", "", stored));
    EXPECT_FALSE(AccountSecretMatches("account-b", "secret-1", stored)); // keyed by the account
    EXPECT_NE(HashAccountSecret("account-b", "secret-1"), stored);
    // 31 bytes instead of 32: a stored hash that merely begins like the right one must not count
    // as a match.
    std::vector<std::uint8_t> cut(stored.begin(), stored.end() - 1);
    EXPECT_FALSE(AccountSecretMatches("account-a", "secret-1", cut));
}

} // namespace
