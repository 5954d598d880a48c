#pragma once
// The running application: quit request, identity, persistent data folder, system language,
// focus and pause state, and the frame pacing the loop aims for. Backends and the frame loop
// write the state; game code reads it. Main thread only.

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// The user's language as the operating system reports it, reduced to what the game tells apart.
enum class SystemLanguage {
    UNKNOWN, // no locale set, or the neutral C/POSIX locale
    ENGLISH,
    KOREAN,
    JAPANESE,
    CHINESE_SIMPLIFIED,
    CHINESE_TRADITIONAL,
    OTHER, // a language the game has no text for; see systemLanguageCode()
};

class Application {
public:
    // Asks the frame loop to stop after the current frame.
    static void Quit();
    // Whether Quit() was called; the frame loop reads it once per frame.
    static bool isQuitRequested();
    // Withdraws a quit request (the loop's fresh start, or a test).
    static void CancelQuit();

    // "Zibber".
    static std::string_view productName();
    // "com.tolvan.zibber".
    static std::string_view identifier();
    // The project's version, "major.minor.patch".
    static std::string_view version();
    // The platform this build runs on: "Linux", "Windows", "macOS", "Android", "iOS" or "Web".
    static std::string_view platform();
    // Whether that platform is a phone or tablet.
    static bool isMobilePlatform();

    // The folder for files that outlive the process (pictures, screenshots, logs), created on
    // first use. In order: the folder set with persistentDataPath(path); $ZIBBER_DATA_DIR;
    // $XDG_DATA_HOME/zibber; $HOME/.local/share/zibber; "zibber-data" in the working folder.
    // Relative XDG_DATA_HOME values are ignored, as the XDG rules ask.
    static std::filesystem::path persistentDataPath();
    // Sets the folder (tests, or a command-line switch) and creates it; an empty path returns to
    // the environment's choice.
    static void persistentDataPath(const std::filesystem::path& folder);

    // The language from LANGUAGE (its first entry), LC_ALL, LC_MESSAGES or LANG, the first that
    // is set and not empty.
    static SystemLanguage systemLanguage();
    // The same as a short code: "en", "ko", "ja", "zh-Hans", "zh-Hant", the two- or three-letter
    // code of another language, or "" when unknown.
    static std::string systemLanguageCode();
    // The language of one locale value such as "ko_KR.UTF-8", "zh_TW", "zh-Hant-HK" or "C".
    static SystemLanguage LanguageOfLocale(std::string_view locale);
    // The short code of one locale value (as systemLanguageCode()).
    static std::string LanguageCodeOfLocale(std::string_view locale);

    // Whether the window has the input focus. Starts true. Backends report changes with
    // SetFocused, which on a real change also sends OnApplicationFocus to the components.
    static bool isFocused();
    static void SetFocused(bool value);
    // Whether the system paused the application (sent to the background). Starts false.
    // SetPaused on a real change also sends OnApplicationPause to the components.
    static bool isPaused();
    static void SetPaused(bool value);

    // Frames per second the loop aims for; -1 means the platform's default. The same setting as
    // Time::targetFrameRate (one value, kept by the frame loop).
    static int targetFrameRate();
    static void targetFrameRate(int value);
};

} // namespace Engine
