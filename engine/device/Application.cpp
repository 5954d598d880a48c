/*
 * Keeps the quit, focus and pause flags in one function-local struct and works out the data
 * folder, language and platform from the environment and the build. The focus and pause setters
 * pass a real change on to Runtime. The data folder is resolved once under a mutex and cached
 * until a new path is set, whereas the language is parsed from the environment again on each call.
 * Frame pacing goes straight to Time, so no copy is kept here.
 */
#include "engine/device/Application.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#ifndef ZIBBER_VERSION
#define ZIBBER_VERSION "0.0.0"
#endif

namespace Engine {

namespace {

struct AppState {
    bool quitRequested = false;
    bool focused = true;
    bool paused = false;
};

AppState& State() {
    static AppState state;
    return state;
}

// The data folder is asked for by file writers that may run off the main thread.
std::mutex g_dataMutex;
std::filesystem::path g_dataOverride;
// Unset until the first request. After that, changes to the environment have no effect until the
// path is set again. Guarded by g_dataMutex, like the override, where an empty path means none.
std::optional<std::filesystem::path> g_dataPath;

// An unset variable and an empty one both give an empty view. The view points into the
// environment's own storage, so use it before that variable can change.
std::string_view Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

std::filesystem::path DataPathFromEnvironment() {
    if (const auto dir = Env("ZIBBER_DATA_DIR"); !dir.empty())
        return std::filesystem::path(std::string(dir));
    // A relative value falls through to HOME instead of ending the search.
    if (const auto xdg = Env("XDG_DATA_HOME"); !xdg.empty()) {
        std::filesystem::path base{std::string(xdg)};
        if (base.is_absolute())
            return base / "zibber";
    }
    if (const auto home = Env("HOME"); !home.empty())
        return std::filesystem::path(std::string(home)) / ".local" / "share" / "zibber";
    return std::filesystem::path("zibber-data");
}

// The error_code overload keeps a failure from throwing: it is printed, and the path stays in use
// even if the folder could not be made.
void CreateFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        std::fprintf(stderr, "zibber: cannot create the data folder %s: %s\n", folder.string().c_str(),
                     error.message().c_str());
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // std::tolower needs a value in the unsigned char range, and a plain char may be negative for
    // non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool IsAlpha(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
}

// The subtags of a locale value: "zh_Hant_TW.UTF-8@x" gives zh, hant, tw.
std::vector<std::string> Subtags(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> tags;
    std::size_t start = 0;
    // The <= makes even an empty text yield one empty tag, which Parse relies on when it takes
    // tags.front(). For "zh_TW" (size 5) the tags start at 0 and 3, then start becomes 6 and the
    // loop ends.
    while (start <= locale.size()) {
        const std::size_t end = std::min(locale.find_first_of("_-", start), locale.size());
        tags.push_back(Lower(locale.substr(start, end - start)));
        start = end + 1;
    }
    return tags;
}

struct Language {
    SystemLanguage kind = SystemLanguage::UNKNOWN;
    std::string code;
};

Language Parse(std::string_view locale) {
    const auto tags = Subtags(locale);
    const std::string& primary = tags.front();
    if (primary.size() < 2 || primary.size() > 3 || !IsAlpha(primary))
        return {}; // C, POSIX, empty or malformed
    if (primary == "en")
        return {SystemLanguage::ENGLISH, "en"};
    if (primary == "ko")
        return {SystemLanguage::KOREAN, "ko"};
    if (primary == "ja")
        return {SystemLanguage::JAPANESE, "ja"};
    if (primary == "zh") {
        // The first deciding subtag wins: "zh-Hans-HK" stops at hans and stays simplified,
        // although "zh-HK" is traditional.
        for (std::size_t i = 1; i < tags.size(); ++i) {
            const std::string& tag = tags[i];
            if (tag == "hant" || tag == "tw" || tag == "hk" || tag == "mo")
                return {SystemLanguage::CHINESE_TRADITIONAL, "zh-Hant"};
            if (tag == "hans")
                break;
        }
        return {SystemLanguage::CHINESE_SIMPLIFIED, "zh-Hans"};
    }
    return {SystemLanguage::OTHER, primary};
}

Language FromEnvironment() {
    std::string_view list = Env("LANGUAGE");
    while (!list.empty()) {
        const std::size_t colon = std::min(list.find(':'), list.size());
        // Empty entries are skipped, so ":ko:en" parses "ko". The first non-empty entry decides,
        // even if Parse finds it unknown.
        if (colon > 0)
            return Parse(list.substr(0, colon));
        list.remove_prefix(std::min(colon + 1, list.size()));
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const auto value = Env(name); !value.empty())
            return Parse(value);
    return {};
}

} // namespace

void Application::Quit() {
    State().quitRequested = true;
}
bool Application::isQuitRequested() {
    return State().quitRequested;
}
void Application::CancelQuit() {
    State().quitRequested = false;
}

std::string_view Application::productName() {
    return "Zibber";
}
std::string_view Application::identifier() {
    return "com.tolvan.zibber";
}
std::string_view Application::version() {
    return ZIBBER_VERSION;
}

// iOS has to be tested before the general __APPLE__ branch, which would match it too. A target
// that matches no test counts as Linux.
std::string_view Application::platform() {
#if defined(__EMSCRIPTEN__)
    return "Web";
#elif defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    return "iOS";
#elif defined(__APPLE__)
    return "macOS";
#elif defined(_WIN32)
    return "Windows";
#else
    return "Linux";
#endif
}

bool Application::isMobilePlatform() {
    const std::string_view name = platform();
    return name == "Android" || name == "iOS";
}

std::filesystem::path Application::persistentDataPath() {
    std::lock_guard lock(g_dataMutex);
    if (!g_dataPath) {
        g_dataPath = g_dataOverride.empty() ? DataPathFromEnvironment() : g_dataOverride;
        // Still under the lock, so another thread asking meanwhile waits until creation has been
        // tried.
        CreateFolder(*g_dataPath);
    }
    return *g_dataPath;
}

void Application::persistentDataPath(const std::filesystem::path& folder) {
    std::lock_guard lock(g_dataMutex);
    g_dataOverride = folder;
    g_dataPath.reset();
    if (!folder.empty()) {
        g_dataPath = folder;
        CreateFolder(folder);
    }
}

SystemLanguage Application::systemLanguage() {
    return FromEnvironment().kind;
}
std::string Application::systemLanguageCode() {
    return FromEnvironment().code;
}
SystemLanguage Application::LanguageOfLocale(std::string_view locale) {
    return Parse(locale).kind;
}
std::string Application::LanguageCodeOfLocale(std::string_view locale) {
    return Parse(locale).code;
}

bool Application::isFocused() {
    return State().focused;
}
void Application::SetFocused(bool value) {
    if (State().focused == value)
        return;
    // Stored before the message goes out, so a handler that asks isFocused() sees the new value
    // and a nested call with that value returns at once. SetPaused keeps the same order.
    State().focused = value;
    Runtime::SendApplicationFocus(value);
}
bool Application::isPaused() {
    return State().paused;
}
void Application::SetPaused(bool value) {
    if (State().paused == value)
        return;
    State().paused = value;
    Runtime::SendApplicationPause(value);
}

int Application::targetFrameRate() {
    return Time::targetFrameRate();
}
void Application::targetFrameRate(int value) {
    Time::targetFrameRate(value);
}

} // namespace Engine
