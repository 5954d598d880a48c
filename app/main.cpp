// The zibber command. The window backend and the game scene are wired in as they land.
#include <CLI/CLI.hpp>

#include <cstdio>

int main(int argc, char** argv) {
    CLI::App app{"Zibber: dodge the bullets for as long as you can"};
    bool headless = false;
    int frames = 0;
    app.add_flag("--headless", headless, "Run without a window or audio device");
    app.add_option("--frames", frames, "Stop after this many frames (0: run until quit)")->check(CLI::NonNegativeNumber);
    CLI11_PARSE(app, argc, argv);
    std::fprintf(stderr, "zibber: the engine loop is not wired in yet\n");
    return 0;
}
