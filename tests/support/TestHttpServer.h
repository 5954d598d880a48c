#pragma once
// An HTTP server on the loopback address for tests, on a port the system picks, served from a
// thread of its own. Handlers are cpp-httplib's. `Silent()` makes every request hang without an
// answer until the server stops, as an endpoint that accepts and then never answers.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace TestSupport {

class TestHttpServer {
public:
    TestHttpServer() = default;
    ~TestHttpServer() { Stop(); }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    httplib::Server& server() { return m_server; }

    // Every GET of `path` hangs until Stop().
    void Silent(const std::string& path) {
        m_server.Get(path, [this](const httplib::Request&, httplib::Response&) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_released.wait(lock, [this] { return m_stopping; });
        });
    }

    // Binds to a free loopback port and serves; answers the base address "http://127.0.0.1:N".
    std::string Start() {
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // stop() before the accept loop runs would be lost and leave the thread serving.
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return "http://127.0.0.1:" + std::to_string(m_port);
    }
    int port() const { return m_port; }

    void Stop() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_released.notify_all();
        m_server.stop();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_stopping = false;
};

} // namespace TestSupport
