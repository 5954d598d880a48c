// The zibber command: the game in a window, or headless with a fixed step (optionally rendering
// offscreen to capture the last frame). Subcommands register themselves from their own files.
#include "app/CommandRegistry.h"
#include "app/NumberOption.h"
#include "app/PlayWindow.h"

#include "framework/diagnostics/DebugEmpty.h"
#include "framework/diagnostics/LogManager.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {
// Keeps an accepted frame count within the int that stores it.
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
constexpr std::int64_t kMaxPoints = 16384; // window sizes and insets, screen points
} // namespace

// Binds the options to locals, lets the registered factories add their subcommands, parses once,
// then hands over to the chosen subcommand or to RunPlay. Play options that cannot work together
// end with 2, which keeps them apart from the 1 that RunPlay returns on failure.
int main(int argc, char** argv) {
    Zibber::App::PlayOptions options; // first: it notes the start time
    CLI::App app{"Zibber: dodge the bullets for as long as you can"};
    std::string screenshot;
    app.add_flag("--headless", options.headless,
                 "Run without a window or audio device, in fixed steps of 1/60 s");
    CLI::Option* frames =
        app.add_option("--frames", options.frames,
                       "Stop after this many frames (0: run until quit; headless needs N > 0)")
            ->check(Zibber::App::WholeNumber(0, kIntMax));
    // This only demands that --frames is present; `--frames 0` still passes, so the value is
    // tested again after parsing.
    app.add_option("--screenshot", screenshot, "Save the last frame as a PNG file (needs --frames)")
        ->needs(frames);
    app.add_flag("--start", options.startRun, "Start a run at once instead of waiting in the lobby");
    app.add_flag("--fullscreen", options.fullScreen, "Open the window full screen (F11 switches)");
    std::vector<int> insets;
    app.add_option("--safe-insets", insets,
                   "Emulate a phone's cut-outs: LEFT TOP RIGHT BOTTOM in window points")
        ->expected(4)
        ->check(Zibber::App::WholeNumber(0, kMaxPoints));
    std::int32_t seed = 0;
    CLI::Option* seedOption =
        app.add_option("--seed", seed, "Seed the random source, so that a headless run replays exactly")
            ->check(Zibber::App::WholeNumber(INT32_MIN, INT32_MAX));
    app.add_flag("--report-first-frame", options.reportFirstFrame,
                 "Say on standard error how long after start the first frame was shown");
    app.add_flag("--show-fps", options.showFrameRate, "Draw the frames per second in the upper left corner");
    app.add_option("--width", options.width, "Window width in screen points")
        ->check(Zibber::App::WholeNumber(1, kMaxPoints));
    app.add_option("--height", options.height, "Window height in screen points")
        ->check(Zibber::App::WholeNumber(1, kMaxPoints));
    bool noAds = false;
    app.add_flag("--no-ads", noAds, "Play without ads: no consent question, banner or interstitials");
    app.add_option("--services", options.services,
                   "Base address of the back end (zibber serve), e.g. http://127.0.0.1:8787");
    bool debugLog = false;
    app.add_flag("--debug-log", debugLog, "Write the development-log lines to standard error");
    bool playLog = false;
    app.add_flag("--play-log", playLog, "Let a scene's play log write its file in the data folder");
    // Filled before parsing, since the parser must know the subcommands by then; each entry keeps
    // the action to run later.
    std::vector<Zibber::App::CommandEntry> commands;
    for (Zibber::App::CommandFactory factory : Zibber::App::RegisteredCommands())
        commands.push_back(factory(app));
    // The macro returns from main itself on a parse error or --help, so everything below sees
    // options that passed their checks.
    CLI11_PARSE(app, argc, argv);
    // Both log switches are set before the dispatch, so they hold for subcommands as well as for
    // play.
    if (debugLog)
        Tolvan::DebugEmpty::SetSink(&Tolvan::StandardErrorLogSink);
    Tolvan::LogManager::SetPlayLogSwitch(playLog);
    // A parsed subcommand ends main here, so the play checks below never apply to it.
    for (const Zibber::App::CommandEntry& entry : commands)
        if (entry.command != nullptr && entry.command->parsed())
            return entry.run();
    if (options.headless && options.frames == 0) {
        std::fprintf(stderr, "zibber: a headless run needs --frames N with N > 0 (for example "
                             "--headless --frames 600 plays 10 seconds)\n");
        return 2;
    }
    // RunPlay asks for the capture when its frame count reaches frames - 1: with 600 that is 599,
    // but with 0 it would be -1, which never comes.
    if (!screenshot.empty() && options.frames == 0) {
        std::fprintf(stderr, "zibber: --screenshot needs --frames N with N > 0\n");
        return 2;
    }
    options.screenshot = screenshot;
    options.ads = !noAds;
    // Without --safe-insets the list is empty and the zero defaults stay.
    for (std::size_t i = 0; i < insets.size() && i < options.safeInsets.size(); ++i)
        options.safeInsets[i] = insets[i];
    // The option's count decides, not the value, because 0 is a valid seed: `--seed 0` sets it,
    // while no option leaves the seed unset.
    if (seedOption->count() > 0)
        options.seed = seed;
    return Zibber::App::RunPlay(options);
}
