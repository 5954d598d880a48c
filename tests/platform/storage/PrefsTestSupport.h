#pragma once
// Helpers shared by the preference-store tests: a scratch folder removed afterwards, whole-file
// reads and writes, stderr capture, and a child process without root's right to write anything.

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace PrefsTest {

// A fresh, empty folder under the system's temporary folder; removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        m_path = std::filesystem::temp_directory_path() /
                 ("zibber-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What a child process printed on stderr and how it exited.
struct ChildRun {
    int exitCode = -1; // 77 when the child could not drop its privileges
    std::string errors;
};

// Runs `body` in a child process that cannot write files it does not own: as root, the child
// takes the uid and gid 65534 (nobody), since root ignores file modes. Its stderr is collected.
template <class F> ChildRun RunUnprivileged(F&& body) {
    int errorPipe[2];
    if (::pipe(errorPipe) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(errorPipe[1], 2);
        ::close(errorPipe[0]);
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(77);
        ::_exit(body());
    }
    ::close(errorPipe[1]);
    ChildRun run;
    char buffer[512];
    ssize_t n = 0;
    while ((n = ::read(errorPipe[0], buffer, sizeof buffer)) > 0)
        run.errors.append(buffer, static_cast<std::size_t>(n));
    ::close(errorPipe[0]);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

// Files in `folder` whose name starts with `prefix`.
inline int CountFiles(const std::filesystem::path& folder, const std::string& prefix) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            ++count;
    return count;
}

} // namespace PrefsTest
