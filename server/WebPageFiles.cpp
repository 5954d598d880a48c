/*
 * Mounts a built web page on the HTTP server after checking that the folder can be served. One
 * extension table feeds both the lookup by file name and the server's own mapping, so a type added
 * there reaches both.
 */
#include "server/WebPageFiles.h"

#include <httplib.h>

#include <array>
#include <system_error>
#include <utility>

namespace Zibber::Server {

namespace {

// Extensions are written without the dot, as both users look them up; a new row needs a larger
// array size.
constexpr std::array<std::pair<const char*, const char*>, 9> kTypes = {{
    {"html", "text/html; charset=utf-8"},
    {"js", "text/javascript; charset=utf-8"},
    {"wasm", "application/wasm"},
    {"data", "application/octet-stream"},
    {"png", "image/png"},
    {"json", "application/json"},
    {"css", "text/css; charset=utf-8"},
    {"svg", "image/svg+xml"},
    {"ico", "image/x-icon"},
}};

} // namespace

std::string WebContentType(const std::string& fileName) {
    // The last dot decides, so "game.data.js" is "js". The comparison is exact: "PNG" gets the
    // fallback type.
    const std::size_t dot = fileName.rfind('.');
    if (dot != std::string::npos) {
        const std::string extension = fileName.substr(dot + 1);
        for (const auto& [known, type] : kTypes)
            if (extension == known)
                return type;
    }
    return "application/octet-stream";
}

bool AddWebPage(httplib::Server& server, const std::filesystem::path& folder, std::string& error) {
    std::error_code failed;
    // With an error_code a path that cannot be examined gives false instead of an exception.
    if (!std::filesystem::is_directory(folder, failed)) {
        error = "no web page folder " + folder.string() + " (make web builds build/web)";
        return false;
    }
    if (!std::filesystem::is_regular_file(folder / "index.html", failed)) {
        error = "no index.html in " + folder.string() + " (make web builds build/web)";
        return false;
    }
    for (const auto& [extension, type] : kTypes)
        server.set_file_extension_and_mimetype_mapping(extension, type);
    // The page changes with every build: browsers ask again rather than run a stale module.
    if (!server.set_mount_point("/", folder.string(), {{"Cache-Control", "no-cache"}})) {
        error = "cannot serve " + folder.string();
        return false;
    }
    return true;
}

} // namespace Zibber::Server
