/*
 * Checks how the server merges, refuses and keeps the variables of a cloud save. Variable and Body
 * build the JSON of a request, Save posts it for the account made in SetUp, and Held and HeldValue
 * fetch the save again with a new request. The tests therefore compare what the server holds
 * afterwards, not just its reply to the write. One test also restarts the server between writing
 * and reading.
 */
#include "ServiceCalls.h"

namespace {

using namespace ServerTest;

// As the tests below show, policy 0 keeps the value with the latest writtenAt, 1 the highest value
// and 2 the lowest. The value keeps its JSON kind, so 30.0 goes out as a floating-point number and
// 90 as an integer.
nlohmann::json Variable(const std::string& key, const char* type, int policy, nlohmann::json value,
                        std::int64_t writtenAt) {
    return {{"key", key}, {"type", type}, {"policy", policy}, {"value", value}, {"writtenAt", writtenAt}};
}

std::string Body(std::initializer_list<nlohmann::json> variables) {
    return nlohmann::json{{"variables", nlohmann::json(variables)}}.dump();
}

class CloudSaveEndpointsTest : public ServerFixture {
protected:
    // The base SetUp has to run first, because NewAccount needs a server to ask.
    void SetUp() override {
        ServerFixture::SetUp();
        m_account = NewAccount();
    }
    Reply Save(const std::string& body) {
        return Post(url("/cloud/" + m_account.id), body, m_account.auth());
    }
    // A failed status is only an EXPECT here, since gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    nlohmann::json Held() {
        const Reply reply = Call(url("/cloud/" + m_account.id), nullptr, m_account.auth());
        EXPECT_EQ(reply.status, 200);
        return reply.json()["variables"];
    }
    // Makes a new request on each call. A key that is not held gives null, so a comparison with an
    // expected value fails plainly instead of throwing.
    nlohmann::json HeldValue(const std::string& key) {
        for (const nlohmann::json& v : Held())
            if (v["key"] == key)
                return v["value"];
        return nullptr;
    }
    Account m_account;
};

TEST_F(CloudSaveEndpointsTest, EachPolicySettlesACompetingWriteOnTheServer) {
    ASSERT_EQ(Save(Body({Variable("BEST", "float", 1, 30.0, 100), Variable("FASTEST", "int", 2, 90, 100),
                         Variable("NAME", "text", 0, "QUE=", 100)}))
                  .status,
              200);
    // Lower best, higher fastest, an older name: none wins.
    Save(Body({Variable("BEST", "float", 1, 20.0, 500), Variable("FASTEST", "int", 2, 95, 500),
               Variable("NAME", "text", 0, "Qg==", 50)}));
    EXPECT_EQ(HeldValue("BEST"), 30.0);
    EXPECT_EQ(HeldValue("FASTEST"), 90);
    EXPECT_EQ(HeldValue("NAME"), "QUE=");
    // Each wins the other way, and the reply is the merged save.
    const Reply reply =
        Save(Body({Variable("BEST", "float", 1, 50.0, 10), Variable("FASTEST", "int", 2, 80, 10),
                   Variable("NAME", "text", 0, "Qg==", 600)}));
    EXPECT_EQ(reply.json()["variables"].size(), 3u);
    // The winning 50 and 80 carry time 10, older than the 100 already held, so these two policies
    // go by value alone. Only NAME depends on its time: 600 is later than 100, where 50 was not.
    EXPECT_EQ(HeldValue("BEST"), 50.0);
    EXPECT_EQ(HeldValue("FASTEST"), 80);
    EXPECT_EQ(HeldValue("NAME"), "Qg==");
}

TEST_F(CloudSaveEndpointsTest, AVariableOfAnotherTypeIsRefusedForItsKeyOnly) {
    Save(Body({Variable("BEST", "float", 1, 30.0, 1)}));
    const Reply reply =
        Save(Body({Variable("BEST", "int", 1, 99, 2), Variable("OTHER", "bool", 0, true, 2)}));
    // The status stays 200 because the rest of the body was applied. The refused list is what
    // tells the client that BEST kept its float 30 and did not take the int 99.
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json()["refused"], nlohmann::json::array({"BEST"}));
    EXPECT_EQ(HeldValue("BEST"), 30.0);
    EXPECT_EQ(HeldValue("OTHER"), true);
}

TEST_F(CloudSaveEndpointsTest, AnotherAccountCanNeitherReadNorWriteTheSave) {
    Save(Body({Variable("BEST", "float", 1, 30.0, 1)}));
    const Account intruder = NewAccount();
    EXPECT_EQ(Call(url("/cloud/" + m_account.id), nullptr, intruder.auth()).status, 401);
    EXPECT_EQ(
        Post(url("/cloud/" + m_account.id), Body({Variable("BEST", "float", 1, 99.0, 2)}), intruder.auth())
            .status,
        401);
    // This request carries no credentials at all, unlike the one above with those of a different
    // account. Under the highest-wins policy 99 would have replaced 30, so the value still being
    // 30 shows that neither write reached the merge.
    EXPECT_EQ(Post(url("/cloud/" + m_account.id), Body({Variable("BEST", "float", 1, 99.0, 2)})).status, 401);
    EXPECT_EQ(HeldValue("BEST"), 30.0);
    // The intruder's own save is empty, not the victim's.
    EXPECT_TRUE(Call(url("/cloud/" + intruder.id), nullptr, intruder.auth()).json()["variables"].empty());
}

TEST_F(CloudSaveEndpointsTest, MalformedOrOversizedBodiesGet400AndChangeNothing) {
    Save(Body({Variable("BEST", "float", 1, 30.0, 1)}));
    std::vector<nlohmann::json> many;
    // Keys K0 to K64 are distinct and each variable is well formed, so this body can only be
    // refused for how many it holds.
    for (int i = 0; i < 65; ++i)
        many.push_back(Variable("K" + std::to_string(i), "int", 0, i, 1));
    // Most bodies name BEST with a value that would beat 30, so one applied even in part would
    // show at the end. 4294967296 is 2^32, which would become 0 if cut to 32 bits. The repeated
    // key makes the body ambiguous, and the entry after it lacks writtenAt. In the last body both
    // variables are valid, and 70000 characters is a proper Base64 length, so only its size is
    // wrong.
    const std::string cases[] = {
        "not json",
        "[1, 2]",
        R"({"values": []})",
        Body({Variable("BEST", "float", 1, 1e300, 2)}),      // past a float
        Body({Variable("BEST", "int", 1, 4294967296LL, 2)}), // past 32 bits
        Body({Variable("BEST", "text", 1, "not base64!", 2)}),
        Body({Variable("BEST", "money", 1, 1, 2)}),
        Body({Variable("BEST", "float", 3, 99.0, 2)}), // no such policy
        Body({Variable("BAD KEY", "float", 1, 99.0, 2)}),
        Body({Variable("BEST", "float", 1, 99.0, 2), Variable("BEST", "float", 1, 98.0, 2)}),
        R"({"variables": [{"key": "BEST", "type": "float", "policy": 1, "value": 99.0}]})",
        nlohmann::json{{"variables", many}}.dump(),
        Body({Variable("BEST", "float", 1, 99.0, 2), Variable("PAD", "text", 0, std::string(70000, 'A'), 2)}),
    };
    for (const std::string& body : cases) {
        const Reply reply = Save(body);
        // Cutting the body to 120 characters keeps the oversized ones from flooding the failure
        // message.
        EXPECT_EQ(reply.status, 400) << body.substr(0, 120);
        EXPECT_TRUE(reply.json().contains("error")) << reply.body;
    }
    // A count of one shows that valid neighbours of a bad variable, such as PAD, were not stored
    // either.
    EXPECT_EQ(Held().size(), 1u);
    EXPECT_EQ(HeldValue("BEST"), 30.0);
}

TEST_F(CloudSaveEndpointsTest, ValuesComeBackBitForBitAfterARestart) {
    // The bytes include a zero, a line break and 255, which is not valid UTF-8, so they could not
    // travel as a plain JSON string.
    const std::string text = Platform::Base64Encode(std::vector<std::uint8_t>{0, 255, 10, 'x'});
    Save(Body({Variable("F", "float", 0, -0.0, 1), Variable("D", "double", 0, 0.1, 1),
               Variable("L", "long", 0, INT64_MIN, 1), Variable("T", "text", 0, text, 1),
               Variable("W", "dateTime", 0, 638400000000000000LL, 1)}));
    // The old server is gone before the new one starts, so the values read below must come from
    // the database and not from memory.
    m_server.reset();
    Start();
    const nlohmann::json held = Held();
    ASSERT_EQ(held.size(), 5u);
    std::map<std::string, nlohmann::json> byKey;
    for (const nlohmann::json& v : held)
        byKey[v["key"]] = v;
    // -0.0 == 0.0 is true, so only the sign bit can show that the minus survived.
    EXPECT_TRUE(std::signbit(byKey["F"]["value"].get<double>()));
    EXPECT_EQ(byKey["D"]["value"].get<double>(), 0.1);
    EXPECT_EQ(byKey["L"]["value"].get<std::int64_t>(), INT64_MIN);
    EXPECT_EQ(byKey["T"]["value"], text);
    EXPECT_EQ(byKey["W"]["value"].get<std::int64_t>(), 638400000000000000LL);
    EXPECT_EQ(byKey["W"]["type"], "dateTime");
}

} // namespace
