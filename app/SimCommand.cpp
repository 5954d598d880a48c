// `zibber sim`: plays batches of runs headless through the real game scene and reports how long
// each lasted and how it ended, for tuning the level's tables.
#include "app/CommandRegistry.h"
#include "app/NumberOption.h"

#include "game/Simulation.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <string>

namespace Zibber::App {

namespace {

struct SimState {
    Simulation::Options options;
    std::uint32_t seed = 0;
    std::string tables;
    std::string bot = "none";
};

CommandEntry MakeSimCommand(CLI::App& parent) {
    auto state = std::make_shared<SimState>();
    CLI::App* sim = parent.add_subcommand("sim", "Play runs headless and report how long each lasted");
    sim->add_option("--runs", state->options.runs, "Number of runs")->check(CLI::PositiveNumber);
    CLI::Option* seed =
        sim->add_option("--seed", state->seed, "Seed of the first run; run i uses seed + i (default: random)")
            ->check(WholeNumber(0, UINT32_MAX));
    sim->add_option("--bot", state->bot,
                    "Who steers the hero: none, or dodge (steers away from the nearest threats)")
        ->check(CLI::IsMember({"none", "dodge"}));
    sim->add_flag("--invincible", state->options.invincible, "Contacts do not end the run");
    sim->add_option("--max-seconds", state->options.maxSeconds, "Stop a run after this many seconds of play")
        ->check(DecimalNumber(true));
    sim->add_option("--tables", state->tables, "Folder with BulletData.csv and SpawnData.csv to play instead")
        ->check(CLI::ExistingDirectory);
    sim->add_flag("--json", state->options.json, "One JSON object per run, then a summary object");
    return {sim, [state, seed] {
                Simulation::Options options = state->options;
                if (seed->count() > 0)
                    options.seed = state->seed;
                options.bot = state->bot == "dodge" ? Simulation::BOT::DODGE : Simulation::BOT::NONE;
                if (!state->tables.empty())
                    options.tables = state->tables;
                return Simulation::Run(options, std::cout, std::cerr);
            }};
}

const CommandRegistration kSimRegistration{&MakeSimCommand};

} // namespace

} // namespace Zibber::App
