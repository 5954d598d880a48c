#pragma once
// Subcommands of the zibber command (`zibber sim`, `zibber tables ...`). Each lives in its own
// file under app/ and registers itself at static initialisation with a CommandRegistration object, so
// main() needs no edit when a command is added.

#include <CLI/CLI.hpp>

#include <functional>
#include <vector>

namespace Zibber::App {

// What a command hands back when it has declared itself: its CLI11 subcommand (owned by the
// parent app) and the function that runs it once the line is parsed; the result is the exit code.
struct CommandEntry {
    CLI::App* command = nullptr;
    std::function<int()> run;
};

// Declares a command under `parent` (add_subcommand, its options bound to state the run function
// keeps) and returns it.
using CommandFactory = CommandEntry (*)(CLI::App& parent);

// Every registered factory, in registration order. The list lives for the process.
std::vector<CommandFactory>& RegisteredCommands();

// Registers a factory when constructed; define one per command at namespace scope.
struct CommandRegistration {
    explicit CommandRegistration(CommandFactory factory) { RegisteredCommands().push_back(factory); }
};

} // namespace Zibber::App
