#pragma once
// Reading files as text. A spreadsheet saving "CSV UTF-8", and many editors, put a UTF-8
// byte-order mark in front of the text; like the host's text decoding, every text read here
// drops it, so a table's first column name or a JSON document's first brace comes out clean.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::TextFile {

// The UTF-8 encoding of U+FEFF, as it starts a text saved with a byte-order mark.
inline constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Removes a leading UTF-8 byte-order mark from `text` (only the first one: a second is content).
void DropByteOrderMark(std::string& text);

// The whole file as text with a leading byte-order mark dropped; nullopt when the file cannot be
// opened or read. No other decoding: the bytes stay as they are (UTF-8 is assumed).
std::optional<std::string> Read(const std::filesystem::path& file);

} // namespace Engine::TextFile
