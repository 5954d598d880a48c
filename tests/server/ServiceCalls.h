#pragma once
// Blocking HTTP exchanges with a ServicesServer for the tests: a started server on a free
// loopback port over a scratch database, and one call that answers status and body.

#include "server/ServicesServer.h"

#include "platform/crypto/Base64.h"
#include "platform/http/HttpRequest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace ServerTest {

struct Reply {
    long status = 0;
    std::string body;
    nlohmann::json json() const { return nlohmann::json::parse(body, nullptr, false); }
};

inline std::string Basic(const std::string& id, const std::string& secret) {
    const std::string pair = id + ":" + secret;
    return "Authorization: Basic " +
           Platform::Base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(pair.data()), pair.size()));
}

// `authorization` is a whole header line or empty; a POST when `body` is given.
inline Reply Call(const std::string& url, const std::string* body = nullptr,
                  const std::string& authorization = {}) {
    const Platform::HttpPost post{"application/json", body != nullptr ? *body : std::string()};
    Platform::HttpHeaders headers;
    if (!authorization.empty())
        headers.push_back(authorization);
    Platform::HttpRequest request(url, body != nullptr ? &post : nullptr, headers);
    while (request.Poll() == Platform::HttpRequest::State::Running)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    return Reply{request.status(), request.body()};
}

inline Reply Post(const std::string& url, const std::string& body, const std::string& authorization = {}) {
    return Call(url, &body, authorization);
}

struct Account {
    std::string id;
    std::string secret;
    std::string auth() const { return Basic(id, secret); }
};

// A server over a database file of its own in a scratch folder, removed afterwards.
class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        m_folder = std::filesystem::temp_directory_path() /
                   ("zibber-server-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_folder);
        Start();
    }
    void TearDown() override {
        m_server.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    void Start() {
        m_server = std::make_unique<Zibber::Server::ServicesServer>();
        Zibber::Server::ServicesOptions options;
        options.dataFolder = m_folder;
        std::string error;
        ASSERT_TRUE(m_server->Start(options, error)) << error;
    }
    std::string url(const std::string& path) const { return m_server->baseUrl() + path; }
    std::filesystem::path databasePath() const { return m_folder / "services.db"; }

    Account NewAccount() {
        const Reply reply = Post(url("/accounts"), "");
        EXPECT_EQ(reply.status, 201) << reply.body;
        const nlohmann::json json = reply.json();
        return Account{json.value("id", ""), json.value("secret", "")};
    }

    std::filesystem::path m_folder;
    std::unique_ptr<Zibber::Server::ServicesServer> m_server;
};

} // namespace ServerTest
