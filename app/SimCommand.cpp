// `zibber sim`: plays batches of runs headless through the real game scene and reports how long
// each lasted and how it ended, for tuning the level's tables.
#include "app/CommandRegistry.h"
#include "app/NumberOption.h"

#include "game/tools/Simulation.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <limits>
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

// A check that an option's value reads as a finite number above 0 (so at least 1 for whole
// numbers), saying plainly what it expects; CLI11's own ranges print their bounds as 300-digit
// numbers.
template <class Number> CLI::Validator Above(const char* what, const char* expected) {
    return CLI::Validator(
        [what, expected](std::string& text) -> std::string {
            Number value{};
            if (CLI::detail::lexical_cast(text, value) && value > Number{0} &&
                !(value > std::numeric_limits<Number>::max()))
                return {};
            return "\"" + text + "\" is not " + what + ": expected " + expected;
        },
        expected);
}

CommandEntry MakeSimCommand(CLI::App& parent) {
    auto state = std::make_shared<SimState>();
    CLI::App* sim = parent.add_subcommand("sim", "Play runs headless and report how long each lasted");
    sim->add_option("--runs", state->options.runs, "Number of runs")
        ->check(Above<int>("a number of runs", "a whole number of 1 or more"));
    CLI::Option* seed =
        sim->add_option("--seed", state->seed, "Seed of the first run; run i uses seed + i (default: random)")
            ->check(WholeNumber(0, UINT32_MAX));
    sim->add_option("--bot", state->bot,
                    "Who steers the hero: none, or dodge (steers away from the nearest threats)")
        ->check(CLI::IsMember({"none", "dodge"}));
    sim->add_flag("--invincible", state->options.invincible, "Contacts do not end the run");
    sim->add_option("--max-seconds", state->options.maxSeconds, "Stop a run after this many seconds of play")
        ->check(Above<double>("a number of seconds", "a number of seconds above 0"));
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
