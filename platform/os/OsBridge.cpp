/*
 * Decides which addresses may be handed to the system and passes them, like clipboard text, to
 * hooks installed at run time. The hooks live in one process-wide object, and an operation whose
 * hook is not set answers false. Separately, it picks the pictures folder out of the text of a
 * user-dirs file, without touching the disk.
 */
#include "platform/os/OsBridge.h"

#include <array>
#include <cctype>
#include <sstream>

namespace Platform {

namespace {

struct Hooks {
    std::function<bool(std::string_view)> opener;
    std::function<bool(std::string_view)> clipboard;
};

// Built on first use, so a setter may run during static initialisation.
Hooks& State() {
    static Hooks hooks;
    return hooks;
}

// Only the text is lowered, so the prefix must already be in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

bool OsBridge::IsOpenableAddress(std::string_view url) {
    static constexpr std::array<std::string_view, 3> kSchemes = {"http://", "https://", "market://"};
    // Blanks and control characters are refused anywhere in the address; bytes above 0x7F pass.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F)
            return false;
    for (std::string_view scheme : kSchemes)
        if (url.size() > scheme.size() && StartsWithNoCase(url, scheme))
            return true;
    return false;
}

bool OsBridge::OpenAddress(std::string_view url) {
    if (!IsOpenableAddress(url) || !State().opener)
        return false;
    return State().opener(url);
}

void OsBridge::SetAddressOpener(std::function<bool(std::string_view)> opener) { State().opener = std::move(opener); }

bool OsBridge::SetClipboardText(std::string_view text) {
    return State().clipboard ? State().clipboard(text) : false;
}

void OsBridge::SetClipboardWriter(std::function<bool(std::string_view)> writer) {
    State().clipboard = std::move(writer);
}

std::filesystem::path OsBridge::PicturesFolderOf(std::string_view userDirsText, const std::filesystem::path& home) {
    std::istringstream lines{std::string(userDirsText)};
    std::string line;
    std::filesystem::path found;
    while (std::getline(lines, line)) {
        const std::string_view key = "XDG_PICTURES_DIR=";
        std::size_t start = line.find_first_not_of(" \t");
        // The key must be the first thing after the indent, so lines commented out with '#' drop
        // out.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
            continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
            value.pop_back();
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            continue;
        value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty())
                continue;
            // 5 is the length of "$HOME": with home "/home/u", "$HOME/Pictures" becomes
            // "/home/u/Pictures".
            value = home.string() + value.substr(5);
        }
        const std::filesystem::path path(value);
        // A relative path is skipped and leaves an earlier match standing; with no match the
        // result is empty.
        if (path.is_absolute())
            found = path; // the last line wins, as the user-dirs tools read it
    }
    return found;
}

} // namespace Platform
