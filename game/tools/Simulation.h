#pragma once
// Headless batches of runs through the real game scene, for tuning the level: each run gets a
// fresh world, its own seed and fresh table rows, so a run depends only on its seed and the
// tables. An optional bot steers the hero with the same arrow requests a player's controller
// makes. Behind `zibber sim`. Main thread only; it owns the engine's runtime while it runs.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace Zibber {

class Simulation {
public:
    // How the hero is steered.
    enum class BOT { NONE, DODGE };

    // Definition record of a batch, with its defaults.
    struct Options {
        int runs = 1;                                // runs in the batch, >= 1
        std::optional<std::uint32_t> seed;           // seed of the first run (run i: seed + i); none: random
        BOT bot = BOT::NONE;                         // who steers the hero
        bool invincible = false;                     // contacts do not end the run
        double maxSeconds = 600.0;                   // play seconds after which a run is stopped
        std::optional<std::filesystem::path> tables; // folder with BulletData.csv and SpawnData.csv
        bool json = false;                           // one JSON object per line instead of text
        bool progress = true;                        // progress lines on the error stream for long batches
    };

    // How one run went.
    struct RunResult {
        int index = 0;          // 1-based
        std::uint32_t seed = 0; // replays the run with --seed <seed> --runs 1
        float time = 0.0f;      // seconds survived (play time at the end)
        std::string end;        // "hit", "end of table" or "time limit"
        std::uint64_t bulletsFired = 0;
        std::size_t maxInFlight = 0; // most bullets flying at the end of one frame
    };

    // Median and 10th / 90th percentiles (linear between ranks) of the times survived.
    struct Summary {
        int runs = 0;
        float median = 0.0f;
        float p10 = 0.0f;
        float p90 = 0.0f;
    };

    // Plays the batch, writing one line per run and a summary line to `out`, progress and errors
    // to `err`. Answers the exit code: 0 done, 2 when the tables cannot be read. Resets the
    // engine's runtime and the framework's statics before each run and after the last.
    static int Run(const Options& options, std::ostream& out, std::ostream& err);

    // Plays one run in a fresh headless world. The tables are the texts given (absent: the
    // resources').
    static RunResult PlayOne(const Options& options, int index, std::uint32_t seed,
                             const std::optional<std::string>& bulletTable,
                             const std::optional<std::string>& spawnTable);

    // The summary of a batch's times (all zero for none).
    static Summary Summarize(std::vector<float> times);

    // The bot's choice for this frame: which of LEFT, RIGHT, UP, DOWN to hold, from the hero's
    // position and the bullets in flight.
    static void DodgeStep();
};

} // namespace Zibber
