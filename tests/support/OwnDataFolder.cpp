// Linked into every test program: the process takes a data folder of its own below the suite's
// ZIBBER_DATA_DIR, named after the tests it was asked to run. ctest starts every test as a process
// of its own and runs them in parallel, and processes sharing one folder would read, change and
// clear each other's preferences and cloud saves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A file name from the test filter: the characters a name may hold, at a length any file system takes.
std::string FolderName(std::string filter) {
    if (filter.empty() || filter == "*")
        return "all";
    for (char& c : filter) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '-' || c == '_';
        if (!plain)
            c = '_';
    }
    return filter.substr(0, 200);
}

class OwnDataFolder : public ::testing::Environment {
public:
    // After the command line is read (the filter names the test) and before any test runs.
    void SetUp() override {
        const char* base = std::getenv("ZIBBER_DATA_DIR");
        if (base == nullptr || *base == '\0')
            return;
#ifdef GTEST_FLAG_GET
        const std::string filter = GTEST_FLAG_GET(filter);
#else
        const std::string filter = ::testing::GTEST_FLAG(filter);
#endif
        const std::filesystem::path own = std::filesystem::path(base) / FolderName(filter);
        ::setenv("ZIBBER_DATA_DIR", own.c_str(), 1);
    }
};

[[maybe_unused]] ::testing::Environment* const g_ownDataFolder =
    ::testing::AddGlobalTestEnvironment(new OwnDataFolder);

} // namespace
