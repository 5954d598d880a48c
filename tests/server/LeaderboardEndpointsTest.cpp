/*
 * Checks score submission and ranking over HTTP. Submit posts either a ready-made body, for
 * malformed input, or a plain number that it wraps in JSON; Page fetches the board as one account
 * sees it, with the top scores and that player's own entry. The tests submit first and then read
 * the page, so they check what was stored as well as the status.
 */
#include "ServiceCalls.h"

#include "server/LeaderboardEndpoints.h"

namespace {

using namespace ServerTest;

class LeaderboardEndpointsTest : public ServerFixture {
protected:
    Reply Submit(const Account& account, const std::string& body,
                 const std::string& board = "SURVIVAL_TIME") {
        return Post(url("/leaderboards/" + board + "/scores"), body, account.auth());
    }
    Reply Submit(const Account& account, std::int64_t score) {
        return Submit(account, nlohmann::json{{"score", score}}.dump());
    }
    nlohmann::json Page(const Account& account, const std::string& query = "") {
        const Reply reply = Call(url("/leaderboards/SURVIVAL_TIME" + query), nullptr, account.auth());
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.json();
    }
};

TEST_F(LeaderboardEndpointsTest, KeepsEachPlayersBestAndRanksThem) {
    const Account a = NewAccount(), b = NewAccount(), c = NewAccount();
    EXPECT_EQ(Submit(a, 30000).json()["rank"], 1);
    Submit(b, 50000);
    Submit(c, 30000);
    const Reply lower = Submit(b, 10000); // a run below the best is recorded, the best kept
    EXPECT_EQ(lower.status, 200);
    EXPECT_EQ(lower.json()["best"], 50000);

    const nlohmann::json page = Page(a);
    ASSERT_EQ(page["top"].size(), 3u);
    EXPECT_EQ(page["top"][0]["score"], 50000);
    EXPECT_EQ(page["top"][0]["rank"], 1);
    EXPECT_EQ(page["top"][1]["rank"], 2);
    EXPECT_EQ(page["top"][2]["rank"], 2); // equal scores share a rank
    EXPECT_EQ(page["player"]["score"], 30000);
    EXPECT_EQ(page["player"]["rank"], 2);
    // The count limits only the top list, here to the leader.
    EXPECT_EQ(Page(a, "?count=1")["top"].size(), 1u);

    const Account idle = NewAccount();
    // Rank 0 stands for a player without a score, as real ranks start at 1.
    EXPECT_EQ(Page(idle)["player"]["rank"], 0);
}

TEST_F(LeaderboardEndpointsTest, ForgedOrInvalidScoresGet400AndAreNotStored) {
    const Account a = NewAccount();
    Submit(a, 1000);
    // 18446744073709551615 is 2^64 - 1, which would turn into -1 in a signed 64-bit integer, and
    // 1e400 is beyond a double. kScoreCeiling itself is refused, so the limit is exclusive. The
    // last body is valid JSON with an acceptable score, padded with spaces until only its size is
    // wrong.
    const std::string cases[] = {
        R"({"score": -1})",
        R"({"score": 1.5})",
        R"({"score": 1e400})",
        R"({"score": "5000"})",
        R"({"score": null})",
        R"({"points": 5000})",
        R"({"score": 18446744073709551615})",
        nlohmann::json{{"score", Zibber::Server::kScoreCeiling}}.dump(),
        "NaN",
        R"({"score": NaN})",
        "{\"score\": 1" + std::string(70000, ' ') + "}",
    };
    for (const std::string& body : cases)
        EXPECT_EQ(Submit(a, body).status, 400) << body.substr(0, 60);
    // %21 is an encoded exclamation mark, so the first name has a bad character once decoded; the
    // second is 65 characters long.
    for (const std::string& board : {std::string("bad%21board"), std::string(65, 'B')})
        EXPECT_EQ(Submit(a, nlohmann::json{{"score", 5}}.dump(), board).status, 400) << board;
    EXPECT_EQ(Call(url("/leaderboards/SURVIVAL_TIME/scores"), nullptr, a.auth()).status,
              404); // GET is no submit
    EXPECT_EQ(
        Post(url("/leaderboards/SURVIVAL_TIME/scores"), R"({"score": 9000})", Basic(a.id, "forged")).status,
        401);
    for (const char* query : {"?count=0", "?count=101", "?count=x", "?count=-1"})
        EXPECT_EQ(Call(url(std::string("/leaderboards/SURVIVAL_TIME") + query), nullptr, a.auth()).status,
                  400)
            << query;

    // Scores of 5, 5000 and 9000 would each have left a trace, as a new board entry or a higher
    // best, so a single 1000 shows that none was kept.
    const nlohmann::json page = Page(a);
    ASSERT_EQ(page["top"].size(), 1u);
    EXPECT_EQ(page["top"][0]["score"], 1000);
    // One below the ceiling is accepted. This comes after the page check because it raises the
    // best.
    EXPECT_EQ(Submit(a, Zibber::Server::kScoreCeiling - 1).status, 200);
}

} // namespace
