#pragma once
// Runs a shell command line and collects what it prints, for the tests of the zibber command.

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace TestSupport {

struct CommandResult {
    int exitCode = -1;  // -1 when the command could not run or did not exit normally
    std::string output; // what the command wrote to standard output
};

// Runs `commandLine` through the shell and waits for it. The caller quotes the arguments.
inline CommandResult RunCommand(const std::string& commandLine) {
    CommandResult result;
    FILE* pipe = popen(commandLine.c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr)
        result.output += buffer.data();
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace TestSupport
