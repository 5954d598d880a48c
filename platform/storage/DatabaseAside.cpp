#include "platform/storage/DatabaseAside.h"

#include <cstdio>
#include <ctime>
#include <string_view>
#include <system_error>

namespace Platform {

namespace {

// "20261223T065900Z": the moment a file was moved aside, in UTC.
std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

// SQLite's companion files belong to the main file: a log left behind would be thrown away when
// the fresh database starts (or replayed into it), so they move with it and are kept.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

bool IsFree(const std::filesystem::path& path) {
    std::error_code ignored; // a missing file is reported as an error as well as by its type
    return std::filesystem::symlink_status(path, ignored).type() == std::filesystem::file_type::not_found;
}

} // namespace

// Writes `message` to standard error as exactly one line: SQLite's integrity report runs over
// several lines and a path may hold a line break, so control characters become spaces.
void SayOneLine(std::string message) {
    for (char& c : message)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    message.push_back('\n');
    std::fputs(message.c_str(), stderr);
}

// Renames `path` and its companions to "<path>.corrupt-<stamp>[-n]", never over an existing file.
// Answers the new main path, or empty (with `error`) when anything could not be moved.
std::filesystem::path MoveDatabaseAside(const std::filesystem::path& path, std::string& error) {
    const std::string base = ".corrupt-" + UtcStamp();
    std::filesystem::path target = WithSuffix(path, base);
    for (int attempt = 2; !IsFree(target) && attempt <= 100; ++attempt)
        target = WithSuffix(path, base + "-" + std::to_string(attempt));
    if (!IsFree(target)) {
        error = "no free name beside it";
        return {};
    }
    std::error_code code;
    std::filesystem::rename(path, target, code);
    if (code) {
        error = code.message();
        return {};
    }
    for (const char* companion : kCompanions) {
        const std::filesystem::path from = WithSuffix(path, companion);
        if (IsFree(from))
            continue;
        std::filesystem::rename(from, WithSuffix(target, companion), code);
        if (code) {
            error = "moved to " + target.string() + " but not its " + companion + " file: " + code.message();
            return {};
        }
    }
    return target;
}

} // namespace Platform
