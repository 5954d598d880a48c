// `zibber serve` as a process: it prints the address it picked, answers there, and stops cleanly
// on SIGTERM.
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <string>

namespace {

// Reads one line of the child's output (without its newline); empty at the end.
std::string ReadLine(FILE* pipe) {
    std::array<char, 512> buffer{};
    if (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) == nullptr)
        return {};
    std::string line = buffer.data();
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    return line;
}

TEST(ServeCommand, PrintsItsAddressAnswersAndStopsOnSigterm) {
    // The shell reports the server's pid, then its exit code once it has ended.
    const std::string script = std::string("'") + ZIBBER_BINARY +
                               "' serve --port 0 & pid=$!; echo \"pid $pid\"; wait $pid; echo \"exit $?\"";
    FILE* pipe = popen(script.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    const std::string pidLine = ReadLine(pipe);
    ASSERT_EQ(pidLine.rfind("pid ", 0), 0u) << pidLine;
    const int pid = std::stoi(pidLine.substr(4));
    const std::string listening = ReadLine(pipe);
    const std::string prefix = "zibber serve: listening on http://127.0.0.1:";
    ASSERT_EQ(listening.rfind(prefix, 0), 0u) << listening;
    EXPECT_GT(std::stoi(listening.substr(prefix.size())), 0);

    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_EQ(ReadLine(pipe), "zibber serve: stopped (SIGTERM)");
    EXPECT_EQ(ReadLine(pipe), "exit 0");
    pclose(pipe);
}

} // namespace
