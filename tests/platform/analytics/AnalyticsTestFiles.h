#pragma once
// A fresh folder per test under the test's data folder, and whole-file reads and writes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace AnalyticsTest {

inline std::filesystem::path FreshFolder() {
    const char* data = std::getenv("ZIBBER_DATA_DIR");
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // CTest sets the folder; a program run by hand keeps its files out of the working folder.
    const std::filesystem::path root = data != nullptr
                                           ? std::filesystem::path(data)
                                           : std::filesystem::temp_directory_path() / "zibber-tests";
    std::filesystem::path folder =
        root / "analytics" / (std::string(test->test_suite_name()) + "." + test->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The lines of `text` that end with a line feed.
inline std::vector<std::string> WholeLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

} // namespace AnalyticsTest
