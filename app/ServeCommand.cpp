// `zibber serve`: the local back end on the loopback address, answering the time endpoints,
// accounts, cloud saves and leaderboards, until SIGINT or SIGTERM.
#include "app/CommandRegistry.h"

#include "server/ServicesServer.h"

#include "engine/device/Application.h"
#include "platform/process/StopSignal.h"

#include <cstdio>
#include <memory>
#include <string>

namespace Zibber::App {

namespace {

struct ServeState {
    Server::ServicesOptions options;
    std::string dataFolder;
    std::string database;
    std::string listen;
};

// The port `zibber serve` takes when none is given, so `--services` has a fixed address to name.
constexpr int kDefaultPort = 8787;

int RunServe(const ServeState& state) {
    Server::ServicesOptions options = state.options;
    options.dataFolder = state.dataFolder;
    // Without --db the database lives in the services' folder, or else in the game's data folder.
    if (!state.database.empty())
        options.databasePath = state.database;
    else if (state.dataFolder.empty())
        options.databasePath = Engine::Application::persistentDataPath() / "services.db";
    if (!state.listen.empty()) {
        options.listenAddress = state.listen;
        options.allowAnyAddress = true;
    }
    // Before the serving thread starts, so that only Wait takes the signals.
    Platform::StopSignal::Block();
    Server::ServicesServer server;
    std::string error;
    if (!server.Start(options, error)) {
        std::fprintf(stderr, "zibber serve: %s\n", error.c_str());
        return 1;
    }
    std::printf("zibber serve: listening on %s\n", server.baseUrl().c_str());
    if (!options.webFolder.empty())
        std::printf("zibber serve: the page is at %s/\n", server.baseUrl().c_str());
    std::fflush(stdout);
    const char* signal = Platform::StopSignal::Wait();
    server.Stop();
    std::printf("zibber serve: stopped (%s)\n", signal);
    return 0;
}

CommandEntry MakeServeCommand(CLI::App& parent) {
    auto state = std::make_shared<ServeState>();
    state->options.port = kDefaultPort;
    CLI::App* command = parent.add_subcommand("serve", "Run the local back end (server time, accounts, cloud saves, leaderboards) on the loopback address");
    command->add_option("--port", state->options.port, "Port to listen on (0: any free port); the address is printed")
        ->check(CLI::Range(0, 65535));
    command->add_option("--data", state->dataFolder, "Folder for the services' files");
    command->add_option("--db", state->database,
                        "Accounts, cloud saves and leaderboards database (default: services.db in the data folder)");
    command->add_option("--listen", state->listen, "Listen on this address even when it is not loopback");
    command->add_option("--web", state->options.webFolder,
                        "Also serve the web build's page from this folder (make web: build/web) at /");
    return {command, [state] { return RunServe(*state); }};
}

const CommandRegistration kServe(&MakeServeCommand);

} // namespace

} // namespace Zibber::App
