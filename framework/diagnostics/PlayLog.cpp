/*
 * Builds the play log's CSV lines and appends them to a file. The open stream is the only state,
 * so Write does nothing until Open has succeeded or once Close has run.
 */
#include "framework/diagnostics/PlayLog.h"

#include <system_error>

namespace Tolvan {

namespace {
// Each break character becomes its own space, so "\r\n" turns into two. Commas pass through, since
// the prefix handed to Line already holds its separators.
void AppendOneLine(std::string& out, std::string_view text) {
    for (char c : text)
        out += (c == '\n' || c == '\r') ? ' ' : c;
}
} // namespace

std::string PlayLog::HeaderLine(const std::vector<std::string>& columnNames) {
    std::string header = "시간,로그";
    for (const std::string& name : columnNames)
        AppendOneLine(header += DELIMETER, name);
    return header;
}

std::string PlayLog::EmptyPrefix(std::size_t columnCount) {
    std::string prefix = ",,";
    for (std::size_t i = 0; i < columnCount; ++i)
        prefix += ", ";
    return prefix + " --> ,";
}

std::string PlayLog::Line(std::string_view prefix, std::string_view logs) {
    std::string line;
    AppendOneLine(line, prefix);
    line += ", ";
    AppendOneLine(line, logs);
    return line;
}

bool PlayLog::Open(const std::filesystem::path& file, const std::string& header) {
    Close();
    std::error_code failed;
    // Checked before the stream is opened, because append mode creates a missing file. An existing
    // but empty file also gets the header.
    const bool fresh = !std::filesystem::exists(file, failed) || std::filesystem::file_size(file, failed) == 0;
    auto stream = std::make_unique<std::ofstream>(file, std::ios::binary | std::ios::app);
    if (!*stream)
        return false;
    // Kept only once it has opened, so after a failure isOpen stays false.
    m_file = std::move(stream);
    if (fresh)
        *m_file << header << '\n' << std::flush;
    return true;
}

void PlayLog::Close() { m_file.reset(); }

void PlayLog::Write(std::string_view prefix, std::string_view logs) {
    if (!m_file)
        return;
    // One write per line, flushed at once, so a crash loses at most the line being written.
    *m_file << (Line(prefix, logs) + '\n') << std::flush;
}

} // namespace Tolvan
