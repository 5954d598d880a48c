#pragma once
// The framework's development-log facade. Every framework and game log line goes through it.
// By default it drops every line; a sink installed with SetSink (the zibber command's debug
// switch, or a test) receives them instead. Formatting only happens when a sink is installed.

#include <exception>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace Tolvan {

enum class LogLevel { Log, Warning, Error };

// Receives one finished line. Must not throw.
using LogSink = void (*)(LogLevel level, std::string_view line);

namespace detail {
template <class T> std::string ToLogArgument(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}
} // namespace detail

// Replaces {0}, {1}, ... in `format` with the texts of `args`; "{{" and "}}" stand for braces.
// A placeholder with no matching argument is kept as written.
std::string FormatIndexed(std::string_view format, const std::string* args, std::size_t count);

template <class... Args> std::string FormatIndexed(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatIndexed(format, nullptr, 0);
    } else {
        const std::string texts[] = {detail::ToLogArgument(args)...};
        return FormatIndexed(format, texts, sizeof...(Args));
    }
}

class DebugEmpty {
public:
    // nullptr (the default) drops every line.
    static void SetSink(LogSink sink);
    static LogSink sink();

    static bool developerConsoleVisible() { return false; }
    static void developerConsoleVisible(bool) {}
    static bool isDebugBuild() { return false; }

    static void Log(std::string_view message) { Write(LogLevel::Log, message); }
    static void LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void LogError(std::string_view message) { Write(LogLevel::Error, message); }
    static void LogException(const std::exception& exception) { Write(LogLevel::Error, exception.what()); }

    template <class... Args> static void LogFormat(std::string_view format, const Args&... args) {
        WriteFormat(LogLevel::Log, format, args...);
    }
    template <class... Args> static void LogWarningFormat(std::string_view format, const Args&... args) {
        WriteFormat(LogLevel::Warning, format, args...);
    }
    template <class... Args> static void LogErrorFormat(std::string_view format, const Args&... args) {
        WriteFormat(LogLevel::Error, format, args...);
    }

    static void Assert(bool condition) {
        if (!condition)
            Write(LogLevel::Error, "Assertion failed");
    }
    static void Assert(bool condition, std::string_view message) {
        if (!condition)
            Write(LogLevel::Error, message);
    }
    template <class... Args> static void Assert(bool condition, std::string_view format, const Args&... args) {
        if (!condition)
            WriteFormat(LogLevel::Error, format, args...);
    }
    static void Break() {}
    static void DebugBreak() {}
    static void ClearDeveloperConsole() {}

private:
    static void Write(LogLevel level, std::string_view line);
    template <class... Args> static void WriteFormat(LogLevel level, std::string_view format, const Args&... args) {
        if (sink() != nullptr)
            Write(level, FormatIndexed(format, args...));
    }
};

// Code written against a class named Debug reaches the same facade.
class Debug : public DebugEmpty {};

// A sink that writes "[level] line" to standard error; the zibber command's --debug-log switch.
void StandardErrorLogSink(LogLevel level, std::string_view line);

} // namespace Tolvan
