#pragma once
// File names taken from outside (a game's name in a downloaded list, the last segment of a
// picture's address) made safe to use inside a cache folder: whatever the text, the result names
// a plain file directly in that folder, or nothing at all.

#include <string>
#include <string_view>

namespace Tolvan {

class CacheFileName {
public:
    // Longest name kept, in bytes; a longer one is cut and marked with a hash of the whole text,
    // so two long names that share their start stay apart.
    static constexpr std::size_t kMaxLength = 100;

    // The safe form of `name`, or "" when nothing safe is left (refused):
    // - path separators, NUL and other control characters, and the characters Windows forbids
    //   (: * ? " < > |) each become '_';
    // - leading dots and spaces go (no hidden files, no "." or ".."), trailing dots and spaces go;
    // - a name reserved on Windows (CON, PRN, AUX, NUL, COM0-9, LPT0-9, with any extension) gets a
    //   leading '_';
    // - over kMaxLength bytes, it is cut at a character boundary and a hash is appended.
    static std::string MakeSafe(std::string_view name);

    // The last segment of an absolute http or https address's path, without query or fragment;
    // "" (with an error line) for any other text. The segment is not yet made safe.
    static std::string GetFileNameFromUrl(std::string_view url);
};

} // namespace Tolvan
