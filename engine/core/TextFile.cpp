/*
 * Reads a file's bytes unchanged through a string stream and strips one leading byte-order mark
 * before returning them; a file that cannot be opened gives nullopt.
 */
#include "engine/core/TextFile.h"

#include <fstream>
#include <sstream>

namespace Engine::TextFile {

void DropByteOrderMark(std::string& text) {
    if (text.compare(0, UTF8_BYTE_ORDER_MARK.size(), UTF8_BYTE_ORDER_MARK) == 0)
        text.erase(0, UTF8_BYTE_ORDER_MARK.size());
}

std::optional<std::string> Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    // An empty file inserts nothing and sets failbit on `text` alone, so the result is an empty
    // string.
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    std::string result = std::move(text).str();
    DropByteOrderMark(result);
    return result;
}

} // namespace Engine::TextFile
