/*
 * Runs one HTTP server for the time, account, cloud save, leaderboard and cross-promotion
 * endpoints, plus an optional web page. Start prepares everything on the caller's thread, so a
 * refused address or a folder, database or port failure comes back as its result, and only then
 * hands the accept loop to m_thread. Handlers are added before that thread exists, so no request
 * meets a half-filled server.
 */
#include "server/ServicesServer.h"
#include "server/WebPageFiles.h"

#include "server/AccountEndpoints.h"
#include "server/CloudSaveEndpoints.h"
#include "server/CrossPromotionEndpoints.h"
#include "server/LeaderboardEndpoints.h"
#include "server/ServerDatabase.h"

#include "framework/time/DeviceTime.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <system_error>

namespace Zibber::Server {

struct ServicesServer::Impl {
    httplib::Server http;
    std::shared_ptr<ServerDatabase> database;
    std::atomic<bool> served{false}; // the accept loop has returned
};

ServicesServer::ServicesServer() : m_impl(std::make_unique<Impl>()) {}

// A std::thread destroyed while still joinable ends the program, so the serving thread is joined
// first.
ServicesServer::~ServicesServer() { Stop(); }

bool ServicesServer::IsLoopback(const std::string& address) {
    return address == "localhost" || address == "::1" || address.rfind("127.", 0) == 0;
}

std::string ServicesServer::baseUrl() const {
    const bool v6 = m_address.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + m_address + "]" : m_address) + ":" + std::to_string(m_port);
}

bool ServicesServer::Start(const ServicesOptions& options, std::string& error) {
    if (!options.allowAnyAddress && !IsLoopback(options.listenAddress)) {
        error = "refusing to listen on " + options.listenAddress + " (not loopback); pass --listen to allow it";
        return false;
    }
    // Comes before the database opens, because its default file lies in this folder. A folder that
    // already exists is no error.
    if (!options.dataFolder.empty()) {
        std::error_code failed;
        std::filesystem::create_directories(options.dataFolder, failed);
        if (failed) {
            error = "cannot make the data folder " + options.dataFolder.string() + ": " + failed.message();
            return false;
        }
    }
    // httplib's default also sets SO_REUSEPORT, which lets a second server bind the same port
    // and take half of its requests; keep only the quick rebind after a restart.
    m_impl->http.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    std::filesystem::path databasePath = options.databasePath;
    if (databasePath.empty() && !options.dataFolder.empty())
        databasePath = options.dataFolder / "services.db";
    m_impl->database = ServerDatabase::Open(databasePath, error);
    if (!m_impl->database)
        return false;
    // Bodies past this are cut off before any endpoint reads them; endpoints bound theirs lower.
    m_impl->http.set_payload_max_length(1024 * 1024);
    ServerClock clock = options.clock ? options.clock : ServerClock([] { return Tolvan::DeviceTime::UtcNow(); });
    AddTimeEndpoints(m_impl->http, std::move(clock));
    AddAccountEndpoints(m_impl->http, m_impl->database);
    AddCloudSaveEndpoints(m_impl->http, m_impl->database);
    AddLeaderboardEndpoints(m_impl->http, m_impl->database);
    AddCrossPromotionEndpoints(m_impl->http);
    if (!options.webFolder.empty() && !AddWebPage(m_impl->http, options.webFolder, error))
        return false;
    m_address = options.listenAddress;
    // bind_to_any_port returns the chosen port or -1, bind_to_port only whether it worked. Both
    // end up as a port number or -1, so the one test below covers them.
    m_port = options.port == 0 ? m_impl->http.bind_to_any_port(m_address)
                               : (m_impl->http.bind_to_port(m_address, options.port) ? options.port : -1);
    if (m_port <= 0) {
        error = "cannot listen on " + m_address + " port " + std::to_string(options.port);
        return false;
    }
    m_thread = std::thread([this] {
        m_impl->http.listen_after_bind();
        // Set however soon the loop ends, so that the wait below finishes even if is_running is
        // never seen true.
        m_impl->served = true;
    });
    // A stop before the accept loop runs would be lost.
    while (!m_impl->http.is_running() && !m_impl->served)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void ServicesServer::Stop() {
    m_impl->http.stop();
    // There is no thread to join when Start failed early or an earlier Stop has joined it.
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace Zibber::Server
