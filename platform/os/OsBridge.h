#pragma once
// What the game asks of the operating system beyond files: opening an address in the browser or
// the store, putting text on the clipboard, and where the user keeps pictures. The window backend
// installs the opener and the clipboard; without them both answer false. Main thread only.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Platform {

class OsBridge {
public:
    // Whether an address may be opened for the player: http, https or the store's own scheme
    // ("market://"), followed by something, with no space or control character. Anything else
    // (file:, javascript:, a command line) is refused.
    static bool IsOpenableAddress(std::string_view url);
    // Hands an openable address to the installed opener; false when it is refused, when there is
    // no opener or when the system refuses. Never runs a shell.
    static bool OpenAddress(std::string_view url);
    static void SetAddressOpener(std::function<bool(std::string_view url)> opener);

    // Puts text on the clipboard; false without a clipboard or when the system refuses.
    static bool SetClipboardText(std::string_view text);
    static void SetClipboardWriter(std::function<bool(std::string_view text)> writer);

    // The user's pictures folder: XDG_PICTURES_DIR of the XDG user-dirs file ($XDG_CONFIG_HOME or
    // ~/.config, "user-dirs.dirs"), else $HOME/Pictures; empty without a home folder, and in the
    // page, whose files would go with the tab.
    static std::filesystem::path PicturesFolder();
    // The XDG_PICTURES_DIR value of a user-dirs text, with "$HOME" put in; empty when it has none
    // or it is not an absolute path.
    static std::filesystem::path PicturesFolderOf(std::string_view userDirsText, const std::filesystem::path& home);
};

} // namespace Platform
