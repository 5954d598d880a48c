// `zibber tables dump FILE` and `zibber tables check [DIR]`: the level designer's view of the
// bullet and spawn tables, as the game's CSV reader and loaders see them.
#include "app/CommandRegistry.h"
#include "game/tools/LocalizationCheck.h"
#include "game/tools/TableCheck.h"
#include "platform/fonts/FontLookup.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace Zibber::App {
namespace {

// Holds the parsed arguments and both subcommand handles, which the action needs after parsing to
// see which one was given. The handles are not owned here: CLI11 keeps the subcommands inside
// their parent.
struct TablesOptions {
    std::string dumpFile;
    std::string checkDir;
    CLI::App* dump = nullptr;
    CLI::App* check = nullptr;
};

CommandEntry DeclareTables(CLI::App& parent) {
    // Shared because CLI11 writes into these fields after this function has returned, and the
    // action below reads them later still.
    auto options = std::make_shared<TablesOptions>();
    CLI::App* tables = parent.add_subcommand("tables", "Inspect and check the bullet and spawn tables");
    // One subcommand is mandatory, so in the action "not dump" can only mean check.
    tables->require_subcommand(1);
    options->dump = tables->add_subcommand("dump", "Print how the CSV reader reads a file, as JSON");
    options->dump->add_option("FILE", options->dumpFile, "The CSV file")->required();
    options->check = tables->add_subcommand(
        "check",
        "Load BulletData and SpawnData as the game does and list every problem; non-zero exit when any");
    options->check->add_option("DIR", options->checkDir,
                               "The tables folder (default: the game's resources/Tables)");
    return {tables, [options] {
                if (options->dump->parsed())
                    return TableCheck::Dump(options->dumpFile, std::cout, std::cerr);
                const std::filesystem::path dir = options->checkDir.empty()
                                                      ? TableCheck::DefaultTablesDir()
                                                      : std::filesystem::path(options->checkDir);
                TableCheck::Report report = TableCheck::Check(dir);
                // Takes the same report as the table check, so it has to run before the printing
                // and the exit code, which then speak for both.
                LocalizationCheck::Check(dir, Platform::FontLookup(), report);
                TableCheck::Print(report, std::cout);
                return report.ok() ? 0 : 1;
            }};
}

const CommandRegistration s_registration{&DeclareTables};

} // namespace
} // namespace Zibber::App
