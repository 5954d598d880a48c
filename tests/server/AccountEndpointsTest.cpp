/*
 * Exercises the account endpoints over HTTP, then looks at the database file itself, so that both
 * the replies and the bytes left on disk are checked. The fixture supplies a running server, fresh
 * accounts and the database path, and requests go out through Call with a credentials header. The
 * last test needs no server: it opens database paths of its own.
 */
#include "ServiceCalls.h"

#include "server/ServerDatabase.h"

#include "platform/crypto/SecretHash.h"

#include <fstream>
#include <iterator>

namespace {

using namespace ServerTest;

class AccountEndpointsTest : public ServerFixture {};

TEST_F(AccountEndpointsTest, ANewAccountSignsInWithItsSecretAndTheServerKeepsOnlyItsHash) {
    const Account account = NewAccount();
    EXPECT_EQ(account.id.size(), 32u);
    EXPECT_EQ(account.secret.size(), 64u);
    EXPECT_NE(NewAccount().id, account.id);

    const Reply me = Call(url("/accounts/" + account.id), nullptr, account.auth());
    EXPECT_EQ(me.status, 200);
    EXPECT_EQ(me.json().value("id", ""), account.id);

    m_server.reset(); // the file as it rests
    std::ifstream file(databasePath(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A write-ahead log can hold data not yet copied into the main file, so both are searched. If
    // there is no log, the stream fails to open and walBytes stays empty.
    std::ifstream wal(databasePath().string() + "-wal", std::ios::binary);
    const std::string walBytes((std::istreambuf_iterator<char>(wal)), std::istreambuf_iterator<char>());
    // Finding the id shows that the search covers the right bytes; without it, the absent secret
    // on the next line would prove little.
    EXPECT_NE((bytes + walBytes).find(account.id), std::string::npos);
    EXPECT_EQ((bytes + walBytes).find(account.secret), std::string::npos);
    std::string error;
    auto database = Zibber::Server::ServerDatabase::Open(databasePath(), error);
    ASSERT_NE(database, nullptr) << error;
    EXPECT_EQ(database->SecretHash(account.id), Platform::HashAccountSecret(account.id, account.secret));
}

TEST_F(AccountEndpointsTest, MissingOrWrongCredentialsGet401) {
    const Account mine = NewAccount();
    const Account other = NewAccount();
    const struct {
        const char* what;
        std::string header;
    } cases[] = {
        {"no header", ""},
        {"wrong secret", Basic(mine.id, other.secret)},
        {"empty secret", Basic(mine.id, "")},
        {"another account's valid credentials", other.auth()},
        {"not Basic", "Authorization: Bearer " + mine.secret},
        {"not Base64", "Authorization: Basic %%%"},
        {"no colon", "Authorization: Basic " +
                         Platform::Base64Encode(std::span(
                             reinterpret_cast<const std::uint8_t*>(mine.id.data()), mine.id.size()))},
    };
    for (const auto& c : cases) {
        const Reply reply = Call(url("/accounts/" + mine.id), nullptr, c.header);
        EXPECT_EQ(reply.status, 401) << c.what;
    }
    // An id that was not issued gets the same 401 as a wrong secret, so the status does not tell
    // which accounts exist.
    EXPECT_EQ(Call(url("/accounts/unknown"), nullptr, Basic("unknown", "x")).status, 401);
}

TEST(ServerDatabaseOpen, AFileThatIsNotADatabaseIsRefusedAndLeftAsItIs) {
    const auto path = std::filesystem::temp_directory_path() / ("zibber-notdb-" + std::to_string(::getpid()));
    {
        // The inner scope closes the stream, so all 8192 bytes are written before Open reads them.
        std::ofstream file(path, std::ios::binary);
        file << std::string(8192, 'x');
    }
    std::string error;
    EXPECT_EQ(Zibber::Server::ServerDatabase::Open(path, error), nullptr);
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_EQ(std::filesystem::file_size(path), 8192u);
    std::filesystem::remove(path);

    const auto nested =
        std::filesystem::temp_directory_path() / ("zibber-nested-" + std::to_string(::getpid()));
    // Neither `nested` nor `a` exists yet, so Open has to create both. The returned database is
    // destroyed at the end of this statement, before the folder is removed.
    EXPECT_NE(Zibber::Server::ServerDatabase::Open(nested / "a" / "services.db", error), nullptr) << error;
    std::filesystem::remove_all(nested);
}

} // namespace
