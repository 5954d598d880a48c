/*
 * Runs the play log against a temporary folder and the form poster against a local HTTP server,
 * and checks the exact text each one puts out. The log tests share a fixture that points the
 * persistent data path at its own folder; a test sets the process-wide switch, builds a log object
 * in a scene, writes through the static line calls and looks at the resulting file. The form test
 * needs neither folder nor scene: it steps the posting routine by hand until it ends.
 */
#include "framework/diagnostics/GoogleFormLog.h"
#include "framework/diagnostics/LogManager.h"

#include "support/TestHttpServer.h"
#include "support/WorldFixture.h"

#include "engine/core/Runtime.h"
#include "engine/device/Application.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

class PlayLogTest : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder; the removal below clears what an earlier process with the same id may have left.
        m_folder = std::filesystem::temp_directory_path() / ("zibber-playlog-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        Engine::Application::persistentDataPath(m_folder);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        // The switch and the data path belong to the process, not to the world, so they have to be
        // put back here. Otherwise the next test would start with logging on and a path into a
        // deleted folder.
        Tolvan::LogManager::SetPlayLogSwitch(false);
        Engine::Application::persistentDataPath({});
        std::filesystem::remove_all(m_folder);
    }
    // The flag is just the scene's half of the permission; the process switch is the other half
    // and stays with the test. The extra column shows up as "stage" in the header and as "2" in
    // tagged lines.
    Tolvan::LogManager* MakeLog(bool enabled) {
        auto* log = Engine::SceneObject::Create("Log")->AddComponent<Tolvan::LogManager>();
        log->m_bEnableLog = enabled;
        log->AddColumn("stage", Tolvan::EventEx::Check<std::string>([] { return std::string("2"); }));
        return log;
    }
    std::string Read() const {
        std::ifstream in(m_folder / "LOG_PLAY_test.csv");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path m_folder;
};

TEST_F(PlayLogTest, SwitchedOffNothingIsWritten) {
    Tolvan::LogManager* log = MakeLog(true); // the scene asks, the process does not
    log->OpenPlayLog();
    Tolvan::LogManager::LogLine("RUN", "started");
    EXPECT_FALSE(log->isPlayLogOpen());
    EXPECT_FALSE(std::filesystem::exists(log->GetLogFilePath()));
}

TEST_F(PlayLogTest, SwitchedOnItWritesTheHeaderAndWholeLines) {
    Tolvan::LogManager::SetPlayLogSwitch(true);
    Tolvan::LogManager* log = MakeLog(true);
    EXPECT_EQ(log->GetLogFilePath(), m_folder / "LOG_PLAY_test.csv");
    log->OpenPlayLog();
    ASSERT_TRUE(log->isPlayLogOpen());
    // The line break inside the message must come out as a space, because the check below counts
    // one text line for each entry.
    Tolvan::LogManager::LogLine("RUN", "hit after\n12.5 s");
    Tolvan::LogManager::LogLineFormat("best {0}", 12.5);
    log->ClosePlayLog();
    std::istringstream lines(Read());
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line))
        all.push_back(line);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], "시간,로그,stage");
    EXPECT_NE(all[1].find(",RUN,2, hit after 12.5 s"), std::string::npos) << all[1];
    // The time differs from run to run, so its presence is checked by length, against a sample of
    // the same fixed width.
    EXPECT_EQ(all[1].size(), std::string("2026-01-01 00:00:00,RUN,2, hit after 12.5 s").size());
    // An entry logged without a tag has empty leading columns and an arrow before its text, with
    // neither time nor stage value.
    EXPECT_EQ(all[2], ",,,  --> ,, best 12.5");

    log->OpenPlayLog(); // appending: the header is not repeated
    Tolvan::LogManager::LogLine("more");
    log->ClosePlayLog();
    EXPECT_EQ(Read().find("시간,로그"), Read().rfind("시간,로그"));
}

TEST(GoogleFormLog, PostsEachFieldByItsNumberAndFillsMissingValues) {
    const std::vector<int> ids{11, 22, 33};
    Tolvan::GoogleFormLog form("", &ids);
    EXPECT_EQ(form.FormOf({"a", "b"}), (std::vector<std::pair<std::string, std::string>>{
                                           {"entry.11", "a"}, {"entry.22", "b"}, {"entry.33", ""}}));
    EXPECT_TRUE(Tolvan::GoogleFormLog("", nullptr).FormOf({"a"}).empty());

    TestSupport::TestHttpServer server;
    std::string body;
    server.server().Post("/form", [&](const httplib::Request& req, httplib::Response& res) {
        body = req.body;
        res.set_content("ok", "text/plain");
    });
    Tolvan::GoogleFormLog live(server.Start() + "/form", &ids);
    // The added field comes after the three from the list. Two values for four fields leave
    // entry.33 and entry.44 empty, and the space is sent as %20.
    live.AddField(44);
    Engine::Routine post = live.CoPost({"1", "two words"});
    // Gives the request up to 5000 steps, about five seconds, so a routine that never ends fails
    // the test instead of hanging it.
    for (int i = 0; i < 5000 && post.Step(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(post.done());
    EXPECT_EQ(body, "entry.11=1&entry.22=two%20words&entry.33=&entry.44=");
}

} // namespace
