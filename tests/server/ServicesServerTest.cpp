/*
 * Starts real servers in-process and checks their startup rules and the two time endpoints. Each
 * test fills a ServicesOptions, calls Start, and reads either the reason Start left in its error
 * string or the replies fetched over HTTP. A fixed clock passed through the options makes the
 * replies exact, and the port is read back from the running server.
 */
#include "server/ServicesServer.h"

#include "framework/time/DateTimeExtensions.h"
#include "framework/time/TimeReplies.h"
#include "platform/http/HttpRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Tolvan::CivilTime;
using Tolvan::DateTime;
using Tolvan::DateTimeExtensions;
using Zibber::Server::ServicesOptions;
using Zibber::Server::ServicesServer;

// 2024-03-01 12:00:00.250 UTC.
DateTime FixedInstant() { return *DateTimeExtensions::FromCivil(CivilTime{2024, 3, 1, 12, 0, 0, 250}); }

std::string Fetch(const std::string& url) {
    Platform::HttpRequest request(url);
    // The request advances by polling, so this blocks the test until the state leaves Running,
    // with a short sleep to avoid spinning.
    while (request.Poll() == Platform::HttpRequest::State::Running)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // EXPECT rather than ASSERT, because ASSERT can only return from a void function; after a
    // failure the caller still gets the body.
    EXPECT_EQ(request.state(), Platform::HttpRequest::State::Succeeded) << url << ": " << request.error();
    return request.body();
}

TEST(ServicesServer, AnswersBothTimeEndpointsWithTheClocksInstant) {
    ServicesServer server;
    ServicesOptions options;
    options.clock = [] { return FixedInstant(); };
    std::string error;
    ASSERT_TRUE(server.Start(options, error)) << error;
    EXPECT_GT(server.port(), 0);
    EXPECT_EQ(server.baseUrl(), "http://127.0.0.1:" + std::to_string(server.port()));

    const std::string quenby = Fetch(server.baseUrl() + "/getTime");
    // This reply carries whole seconds, so the clock's 250 ms are gone here and in the parsed time
    // below, while the echo reply must keep them.
    EXPECT_EQ(quenby, R"({"currentDateTime":"2024-03-01T12:00:00Z"})");
    const auto quenbyTime = Tolvan::QuenbyTimeServer::Parse(quenby);
    ASSERT_NE(quenbyTime, nullptr);
    EXPECT_EQ(quenbyTime->UtcNow(), *DateTimeExtensions::FromCivil(CivilTime{2024, 3, 1, 12, 0, 0, 0}));

    const auto echo = Tolvan::TimeGoogleUserContents::Parse(
        Fetch(server.baseUrl() + "/macros/echo?user_content_key=KEY&lib=LIB"));
    ASSERT_NE(echo, nullptr);
    EXPECT_EQ(echo->UtcNow(), FixedInstant());
}

TEST(ServicesServer, RefusesAnAddressThatIsNotLoopbackUnlessAllowed) {
    ServicesServer server;
    ServicesOptions options;
    options.listenAddress = "0.0.0.0";
    std::string error;
    EXPECT_FALSE(server.Start(options, error));
    EXPECT_NE(error.find("not loopback"), std::string::npos) << error;

    for (const char* address : {"127.0.0.1", "127.1.2.3", "::1", "localhost"})
        EXPECT_TRUE(ServicesServer::IsLoopback(address)) << address;
    for (const char* address : {"0.0.0.0", "10.0.0.1", "::", "example.org", "1127.0.0.1"})
        EXPECT_FALSE(ServicesServer::IsLoopback(address)) << address;
}

TEST(ServicesServer, ABusyPortFailsWithAReason) {
    ServicesServer first;
    std::string error;
    ASSERT_TRUE(first.Start(ServicesOptions{}, error)) << error;
    ServicesServer second;
    ServicesOptions options;
    // The first server stays alive to the end of the test, so its port is still taken when the
    // second one starts.
    options.port = first.port();
    EXPECT_FALSE(second.Start(options, error));
    EXPECT_NE(error.find(std::to_string(first.port())), std::string::npos) << error;
}

} // namespace
