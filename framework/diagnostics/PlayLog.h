#pragma once
// The play log's file: CSV lines of a time stamp, a log type, custom columns and a text, appended
// to "LOG_PLAY_<name>.csv" in the persistent data folder. Each line is written whole and flushed,
// with line breaks inside its values turned into spaces, so a line never splits or interleaves.
// Main thread only.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvan {

class PlayLog {
public:
    static constexpr const char* DELIMETER = ",";

    // The header "시간,로그" and a "," and each column name.
    static std::string HeaderLine(const std::vector<std::string>& columnNames);
    // The prefix of a line without a time or type: ",," then "," and a space per column, then
    // " --> ,".
    static std::string EmptyPrefix(std::size_t columnCount);
    // One line "{0}, {1}" of a prefix and a text, as written (values' line breaks made spaces).
    static std::string Line(std::string_view prefix, std::string_view logs);

    // Opens `file` for appending, writing the header when it is new; false when it cannot.
    bool Open(const std::filesystem::path& file, const std::string& header);
    void Close();
    bool isOpen() const { return m_file != nullptr; }
    // Writes one line when open.
    void Write(std::string_view prefix, std::string_view logs);

private:
    std::unique_ptr<std::ofstream> m_file;
};

} // namespace Tolvan
