#pragma once
// The local stand-in for the studio's back end: one HTTP server that answers the time endpoints
// (and, later, the other services) on the loopback address unless told another. It serves from
// a thread of its own between Start and Stop.

#include "server/TimeEndpoints.h"

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace Zibber::Server {

struct ServicesOptions {
    std::string listenAddress = "127.0.0.1";
    // A listen address that is not loopback is refused unless this is set (`--listen`).
    bool allowAnyAddress = false;
    int port = 0; // 0: the system picks a free one
    // Where later services keep their files; created when set.
    std::filesystem::path dataFolder;
    // The accounts, cloud saves and leaderboards database; empty: "services.db" in dataFolder,
    // or a database in memory when that is empty too.
    std::filesystem::path databasePath;
    // The time the endpoints report; empty: the device clock.
    ServerClock clock;
    // The web build's folder (`make web`: build/web) to serve at "/"; empty: none.
    std::filesystem::path webFolder;
};

class ServicesServer {
public:
    ServicesServer();
    // Stops serving.
    ~ServicesServer();
    ServicesServer(const ServicesServer&) = delete;
    ServicesServer& operator=(const ServicesServer&) = delete;

    // Binds and starts serving. False with the reason in `error` when the address is refused,
    // the data folder cannot be made, the database cannot be opened or the port cannot be bound.
    bool Start(const ServicesOptions& options, std::string& error);
    // The bound port and the base address ("http://127.0.0.1:8080"); valid after Start.
    int port() const { return m_port; }
    std::string baseUrl() const;
    // Stops serving and waits for the serving thread; safe to call more than once.
    void Stop();

    // Whether an address names the loopback interface ("127.x.y.z", "::1", "localhost").
    static bool IsLoopback(const std::string& address);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::thread m_thread;
    std::string m_address;
    int m_port = 0;
};

} // namespace Zibber::Server
