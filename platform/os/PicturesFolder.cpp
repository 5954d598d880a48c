// Where a desktop keeps the user's pictures; the page's form is PicturesFolder.web.cpp.
#include "platform/os/OsBridge.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Platform {

namespace {

// Unset and set to nothing both give an empty path, so callers test only empty().
std::filesystem::path EnvPath(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? std::filesystem::path(value) : std::filesystem::path();
}

} // namespace

std::filesystem::path OsBridge::PicturesFolder() {
    const std::filesystem::path home = EnvPath("HOME");
    std::filesystem::path config = EnvPath("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME counts as unset: "conf" with HOME=/home/u gives /home/u/.config.
    if (config.empty() || !config.is_absolute())
        config = home.empty() ? std::filesystem::path() : home / ".config";
    // With an empty config the name below would be relative, looked up in the working directory.
    if (!config.empty()) {
        std::ifstream file(config / "user-dirs.dirs");
        if (file) {
            std::ostringstream text;
            text << file.rdbuf();
            std::filesystem::path folder = PicturesFolderOf(text.str(), home);
            // Without a usable entry, control falls through to the default below.
            if (!folder.empty())
                return folder;
        }
    }
    return home.empty() ? std::filesystem::path() : home / "Pictures";
}

} // namespace Platform
