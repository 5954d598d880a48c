#pragma once
// The web build's page (`make web` makes build/web/) served from one folder: "/" answers its
// index.html, and every file goes out with the type a browser needs to run it (a wasm module is
// compiled while it streams in only as application/wasm). Paths that leave the folder are refused.

#include <filesystem>
#include <string>

namespace httplib {
class Server;
}

namespace Zibber::Server {

// The Content-Type for a file name by its extension; application/octet-stream for others.
std::string WebContentType(const std::string& fileName);

// Serves `folder` at "/". False with the reason in `error` when it is not a folder holding an
// index.html.
bool AddWebPage(httplib::Server& server, const std::filesystem::path& folder, std::string& error);

} // namespace Zibber::Server
