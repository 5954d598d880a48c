/*
 * Checks how a server given a web folder serves the page files, and which folders it refuses at
 * Start. The fixture builds a fresh page folder with a file beside it that must stay unreachable.
 * One test requests pages and escaping paths through an httplib client; the other passes unusable
 * folders and matches the error text.
 */
#include "server/ServicesServer.h"
#include "server/WebPageFiles.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Zibber::Server::ServicesOptions;
using Zibber::Server::ServicesServer;

// A page folder as `make web` lays it out, under the test's own temporary folder.
class WebPageFilesTest : public ::testing::Test {
protected:
    // The test's name is part of the path, so tests of this fixture do not share a folder.
    // Clearing it first drops whatever a run that never reached TearDown left behind.
    void SetUp() override {
        m_root = std::filesystem::temp_directory_path() /
                 ("zibber-webpage-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_root);
        m_page = m_root / "web";
        std::filesystem::create_directories(m_page);
        // Each file's content holds its own name, so a body shows which file was served.
        for (const char* name : {"index.html", "zibber.js", "zibber.wasm", "zibber.data"})
            std::ofstream(m_page / name) << "content of " << name;
        // Sits one level above the page folder, exactly where a single ".." from the page root
        // would lead.
        std::ofstream(m_root / "secret.txt") << "outside the page";
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    std::filesystem::path m_root;
    std::filesystem::path m_page;
};

TEST_F(WebPageFilesTest, ServesThePageWithTheTypesABrowserRunsAndNothingOutsideIt) {
    ServicesServer server;
    ServicesOptions options;
    options.webFolder = m_page;
    std::string error;
    ASSERT_TRUE(server.Start(options, error)) << error;
    httplib::Client client("127.0.0.1", server.port());
    const std::pair<const char*, const char*> cases[] = {{"/", "text/html; charset=utf-8"},
                                                         {"/zibber.js", "text/javascript; charset=utf-8"},
                                                         {"/zibber.wasm", "application/wasm"},
                                                         {"/zibber.data", "application/octet-stream"}};
    for (const auto& [path, type] : cases) {
        auto answer = client.Get(path);
        // The result is empty when the exchange itself failed, so it must be tested before it is
        // dereferenced.
        ASSERT_TRUE(answer) << path;
        EXPECT_EQ(answer->status, 200) << path;
        EXPECT_EQ(answer->get_header_value("Content-Type"), type) << path;
        EXPECT_EQ(answer->get_header_value("Cache-Control"), "no-cache") << path;
    }
    EXPECT_EQ(client.Get("/")->body, "content of index.html");
    // "%2e%2e" is the percent-encoded form of "..", so the same escape is tried both plainly and
    // encoded; the third path simply names no file.
    for (const char* path : {"/../secret.txt", "/%2e%2e/secret.txt", "/missing.js"}) {
        auto answer = client.Get(path);
        ASSERT_TRUE(answer) << path;
        EXPECT_GE(answer->status, 400) << path;
        // Checked apart from the status, since an error reply could still carry the file's text.
        EXPECT_EQ(answer->body.find("outside the page"), std::string::npos) << path;
    }
    // The back end's own endpoints still answer beside the page.
    auto time = client.Get("/getTime");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->status, 200);
}

TEST_F(WebPageFilesTest, RefusesAFolderThatHoldsNoPage) {
    // The page folder still exists without its index, so the two cases differ: a folder lacking
    // the page and a folder that is absent, each with its own reason.
    std::filesystem::remove(m_page / "index.html");
    const std::pair<std::filesystem::path, const char*> cases[] = {{m_page, "no index.html"},
                                                                   {m_root / "absent", "no web page folder"}};
    for (const auto& [folder, reason] : cases) {
        ServicesServer server;
        ServicesOptions options;
        options.webFolder = folder;
        std::string error;
        EXPECT_FALSE(server.Start(options, error)) << folder;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

} // namespace
