/*
 * Runs single HTTP requests against a local test server and checks how they end. Typically a test
 * registers a route, starts the server to get its base address, constructs a request and polls it
 * until it leaves the running state. State, status, body and error then tell the outcome. The
 * polling helper also times its calls, which lets one test show that a poll does not wait for the
 * network.
 */
#include "platform/http/HttpRequest.h"

#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Platform::HttpRequest;
using Clock = std::chrono::steady_clock;

// Polls as a frame loop would (a short sleep between calls) until the request ends or `limit`
// passes; records the longest single Poll.
struct PollResult {
    // Stays Running when the limit passes, so a request that hangs fails the caller's check for
    // its end state.
    HttpRequest::State state = HttpRequest::State::Running;
    Clock::duration longestPoll{};
    Clock::duration total{};
};

PollResult PollUntilDone(HttpRequest& request, std::chrono::seconds limit = std::chrono::seconds(20)) {
    PollResult result;
    const Clock::time_point start = Clock::now();
    while (Clock::now() - start < limit) {
        // Only the Poll call lies between the two readings; the sleep below does not count towards
        // longestPoll.
        const Clock::time_point before = Clock::now();
        result.state = request.Poll();
        const Clock::duration spent = Clock::now() - before;
        if (spent > result.longestPoll)
            result.longestPoll = spent;
        if (result.state != HttpRequest::State::Running)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    result.total = Clock::now() - start;
    return result;
}

class HttpRequestTest : public ::testing::Test {
protected:
    TestSupport::TestHttpServer m_server;
};

TEST_F(HttpRequestTest, ReceivesTheWholeBody) {
    const std::string body(200000, 'x'); // several reads
    m_server.server().Get("/big", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "text/plain");
    });
    // Start is called once the route is in place, so the request cannot arrive before its handler.
    HttpRequest request(m_server.Start() + "/big");
    EXPECT_EQ(request.state(), HttpRequest::State::Running);
    EXPECT_EQ(PollUntilDone(request).state, HttpRequest::State::Succeeded);
    EXPECT_EQ(request.status(), 200);
    EXPECT_EQ(request.body(), body);
    EXPECT_TRUE(request.error().empty());
    EXPECT_EQ(request.Poll(), HttpRequest::State::Succeeded); // stays ended
}

TEST_F(HttpRequestTest, AnHttpErrorFails) {
    m_server.server().Get("/boom", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("broken", "text/plain");
    });
    HttpRequest request(m_server.Start() + "/boom");
    EXPECT_EQ(PollUntilDone(request).state, HttpRequest::State::Failed);
    // The server did answer, so its status is kept although the request failed. A connection that
    // never came about leaves 0, as in the next test.
    EXPECT_EQ(request.status(), 500);
    EXPECT_EQ(request.error(), "HTTP 500");
}

TEST_F(HttpRequestTest, ARefusedConnectionFails) {
    const std::string base = m_server.Start();
    m_server.Stop(); // nothing listens on the port any more
    HttpRequest request(base + "/getTime");
    EXPECT_EQ(PollUntilDone(request).state, HttpRequest::State::Failed);
    EXPECT_FALSE(request.error().empty());
    EXPECT_EQ(request.status(), 0);
}

TEST(HttpRequestAddress, AnAddressThatDoesNotParseFailsAtOnce) {
    // Empty, without a scheme, with a scheme other than HTTP, and with an IPv6 bracket left open.
    // Each has to end as Failed with a message; an exception from the constructor would fail the
    // test.
    for (const char* url : {"", "not a url", "ftp://127.0.0.1/x", "http://[::1"}) {
        HttpRequest request(url);
        EXPECT_EQ(PollUntilDone(request).state, HttpRequest::State::Failed) << url;
        EXPECT_FALSE(request.error().empty()) << url;
    }
}

TEST_F(HttpRequestTest, ASilentServerEndsAtTheTotalTimeOutWithoutBlockingAPoll) {
    m_server.Silent("/never");
    HttpRequest request(m_server.Start() + "/never", Platform::HttpLimits{200, 400});
    const PollResult result = PollUntilDone(request);
    EXPECT_EQ(result.state, HttpRequest::State::Failed);
    EXPECT_FALSE(request.error().empty());
    // 350 ms lies between the two limits of 200 and 400, so a request that gave up at the first
    // one would be caught, while a timer that fires slightly early is not.
    EXPECT_GE(result.total, std::chrono::milliseconds(350));
    // Far above 400 ms to allow for a slow machine, but well below the 20 seconds after which the
    // helper stops polling.
    EXPECT_LT(result.total, std::chrono::seconds(5));
    // A frame budget is 16 ms; no single poll may wait on the network.
    EXPECT_LT(result.longestPoll, std::chrono::milliseconds(100));
}

TEST_F(HttpRequestTest, APostSendsItsBodyAndHeaders) {
    // Filled by the server's handler and read once the request has succeeded. The response goes
    // out after the handler returns, so the strings are complete by then.
    std::string received;
    std::string authorization;
    std::string contentType;
    m_server.server().Post("/echo", [&](const httplib::Request& req, httplib::Response& res) {
        received = req.body;
        authorization = req.get_header_value("Authorization");
        contentType = req.get_header_value("Content-Type");
        res.set_content("ok", "text/plain");
    });
    const std::string body(5000, 'b'); // above libcurl's threshold for waiting on "100 Continue"
    // The request is given a pointer to post. Declared before it, post and body are destroyed
    // after it, so the pointer stays valid during the polling.
    const Platform::HttpPost post{"text/plain", body};
    HttpRequest request(m_server.Start() + "/echo", &post, {"Authorization: Basic QTpC"});
    EXPECT_EQ(PollUntilDone(request).state, HttpRequest::State::Succeeded) << request.error();
    EXPECT_EQ(received, body);
    EXPECT_EQ(authorization, "Basic QTpC");
    EXPECT_EQ(contentType, "text/plain");
    EXPECT_EQ(request.body(), "ok");
}

} // namespace
