#pragma once
// Runs one body in several child processes released together, as instances of the game started
// at the same moment on one data folder.

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace TestSupport {

// Forks `count` children that wait for one start signal and then exit with `body(index)`.
// Answers their exit codes in order; -1 for a child that did not exit by itself.
inline std::vector<int> RunProcessesAtOnce(int count, const std::function<int(int index)>& body) {
    int start[2];
    if (::pipe(start) != 0)
        return std::vector<int>(static_cast<std::size_t>(count), -1);
    std::vector<pid_t> children;
    for (int index = 0; index < count; ++index) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(start[1]);
            char go = 0;
            ::_exit(::read(start[0], &go, 1) == 1 ? body(index) : 2);
        }
        children.push_back(child);
    }
    ::close(start[0]);
    const std::string go(static_cast<std::size_t>(count), 'g');
    const bool started = ::write(start[1], go.data(), go.size()) == static_cast<ssize_t>(go.size());
    ::close(start[1]);
    std::vector<int> codes;
    for (const pid_t child : children) {
        int status = 0;
        const bool exited = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status);
        codes.push_back(exited && started ? WEXITSTATUS(status) : -1);
    }
    return codes;
}

} // namespace TestSupport
