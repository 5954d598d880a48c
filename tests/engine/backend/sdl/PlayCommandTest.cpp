// Runs the real zibber command on the SDL backend without a display (SDL's dummy video driver,
// the dummy audio driver), plays frames of a run, and checks the saved PNG where the hero and the
// running time must be. The dummy driver rather than the offscreen one: offscreen loads the
// system's EGL stack and unloads it before LeakSanitizer looks, so its allocations show as leaks
// of unknown origin that no suppression can name.
#include "PngPicture.h"

#include <unistd.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace SdlTest;
namespace fs = std::filesystem;

// The hero's fill and the running time's colour, as the view registers and draws them (the
// small bullets' yellow is 25 away in green: outside the tolerance the checks use).
constexpr std::uint32_t kHero = 0x73FF9EFFu;
constexpr std::uint32_t kTimeYellow = 0xFFEB59FFu;

struct Outcome {
    int exitCode = -1;
    std::string stderrText;
};

// Runs the command with `args`, the environment of this test with `overrides` ("NAME=value")
// replacing or adding entries ("NAME" alone removes one), and its standard error kept.
Outcome RunZibber(const std::vector<std::string>& args, const std::vector<std::string>& overrides,
                  const fs::path& errFile) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& o : overrides)
            replaced = replaced || entry.rfind(o.substr(0, o.find('=')) + "=", 0) == 0;
        if (!replaced)
            env.push_back(entry);
    }
    for (const std::string& o : overrides)
        if (o.find('=') != std::string::npos)
            env.push_back(o);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStore{ZIBBER_BINARY};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Outcome outcome;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&files);
    std::ifstream err(errFile);
    std::stringstream text;
    text << err.rdbuf();
    outcome.stderrText = text.str();
    return outcome;
}

class PlayCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir =
            fs::temp_directory_path() /
            ("zibber-play-" + std::to_string(::getpid()) + "-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // `videoDriver` empty: none asked for, and no display either.
    Outcome Run(std::vector<std::string> args, const std::string& videoDriver) {
        std::vector<std::string> env{"SDL_AUDIODRIVER=dummy", "ZIBBER_DATA_DIR=" + (m_dir / "data").string()};
        if (videoDriver.empty())
            env.insert(env.end(), {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"});
        else
            env.push_back("SDL_VIDEODRIVER=" + videoDriver);
        return RunZibber(args, env, m_dir / "stderr.txt");
    }

    fs::path m_dir;
};

// The window path (whose hardware renderer falls back to software on the dummy driver) and the
// headless capture draw the same frame: the hero in the middle of the part of a portrait
// 450 x 800 screen above the controls and below the running time, both lower when emulated
// cut-outs take the top of the screen.
TEST_F(PlayCommandTest, CapturedRunShowsTheHeroAndTheTime) {
    struct Case {
        const char* name;
        bool headless;
        std::vector<std::string> extra;
        PixelBox time; // where the running time's strokes are
        int heroY;     // the hero's centre, pixels from the bottom
    };
    // The field's centre: between the controls' band (467 design units, 0.625 pixels each at
    // this size) and the running time's (110 units) inside the safe area.
    const Case cases[] = {
        {"window", false, {}, {150, 700, 300, 780}, 511},
        {"headless capture", true, {}, {150, 700, 300, 780}, 511},
        {"cut-outs", true, {"--safe-insets", "0", "100", "0", "40"}, {150, 620, 300, 700}, 481},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path png = m_dir / "frame.png";
        fs::remove(png);
        // The game's own picture: no consent question over it.
        std::vector<std::string> args{"--frames", "90", "--start", "--no-ads", "--screenshot", png.string()};
        if (c.headless)
            args.insert(args.begin(), "--headless");
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Outcome out = Run(args, "dummy");
        ASSERT_EQ(out.exitCode, 0) << out.stderrText;
        if (c.headless) {
            EXPECT_EQ(out.stderrText, "") << "nothing to tell without a window (no tilt, no sound)";
        }
        const Picture frame = LoadPng(png);
        ASSERT_EQ(frame.width, 450);
        ASSERT_EQ(frame.height, 800);
        EXPECT_GT(CountNear(frame, {213, c.heroY - 12, 237, c.heroY + 12}, kHero, 24), 150) << "the hero at the field's centre";
        EXPECT_EQ(CountNear(frame, {0, 0, 100, 100}, kHero, 24), 0) << "and nowhere else";
        EXPECT_GT(CountNear(frame, c.time, kTimeYellow, 16), 40) << "the running time on top";
        const PixelBox above{c.time.x0, c.time.y1, c.time.x1, 800};
        EXPECT_EQ(CountNear(frame, above, kTimeYellow, 16), 0) << "and nothing of it higher up";
    }
}

std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Failures say so in one line and in the exit code. Without a display there is no window, and
// no play unless headless was asked for, for a number of frames.
TEST_F(PlayCommandTest, FailuresAndAMissingDisplayAreOneLineAndAnExitCode) {
    const Outcome unwritable =
        Run({"--headless", "--frames", "3", "--screenshot", (m_dir / "no/such/dir/f.png").string()}, "dummy");
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.stderrText.find("cannot capture"), std::string::npos) << unwritable.stderrText;

    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string videoDriver;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {"no display", {"--frames", "5"}, "", 1, "no display"},
        {"no such driver", {"--frames", "5"}, "no-such-driver", 1, "cannot open a window"},
        {"headless without an end", {"--headless"}, "", 2, "needs --frames N"},
        {"headless for ever", {"--headless", "--frames", "0"}, "", 2, "needs --frames N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = Run(c.args, c.videoDriver);
        EXPECT_EQ(out.exitCode, c.exitCode) << out.stderrText;
        EXPECT_NE(out.stderrText.find(c.says), std::string::npos) << out.stderrText;
        EXPECT_NE(out.stderrText.find("--headless --frames"), std::string::npos)
            << "with a hint: " << out.stderrText;
        EXPECT_EQ(Lines(out.stderrText), 1u) << out.stderrText;
    }

    const Outcome noFrames = Run({"--screenshot", (m_dir / "f.png").string()}, "dummy");
    EXPECT_NE(noFrames.exitCode, 0);
    EXPECT_FALSE(fs::exists(m_dir / "f.png"));
}

// A headless run is held to real time: 30 steps of 1/60 s take at least half a second.
TEST_F(PlayCommandTest, AHeadlessRunKeepsToRealTime) {
    const auto started = std::chrono::steady_clock::now();
    const Outcome out = Run({"--headless", "--frames", "30"}, "");
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(out.exitCode, 0) << out.stderrText;
    EXPECT_GE(took.count(), 29.0 / 60.0);
}

// The controller command's screenshot keeps the window size it was given, display or none.
TEST_F(PlayCommandTest, TheControllerScreenshotHasTheSizeAskedFor) {
    const fs::path png = m_dir / "controller.png";
    for (const std::string& driver : {std::string("dummy"), std::string()}) {
        SCOPED_TRACE(driver.empty() ? "no display" : driver);
        fs::remove(png);
        const Outcome out =
            Run({"controller", "--screenshot", png.string(), "--width", "300", "--height", "500"}, driver);
        ASSERT_EQ(out.exitCode, 0) << out.stderrText;
        const Picture frame = LoadPng(png);
        EXPECT_EQ(frame.width, 300);
        EXPECT_EQ(frame.height, 500);
    }
}

} // namespace
