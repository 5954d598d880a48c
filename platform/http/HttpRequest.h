#pragma once
// One HTTP GET (or POST) that runs without blocking: started at once, advanced by Poll() (meant to be
// called once a frame from a routine), never waiting on the network inside a call. Always bounded
// by a connect time-out and a total time-out, so an endpoint that drops packets or accepts and
// stays silent ends the request as failed within seconds. libcurl stays behind this header.
// Main thread (the thread that made it) only.

#include <memory>
#include <string>
#include <vector>

namespace Platform {

// Bounds of one request, in milliseconds.
struct HttpLimits {
    long connectTimeoutMs = 3000; // to establish the connection
    long totalTimeoutMs = 5000;   // for the whole exchange, connection included
};

// The body of a POST.
struct HttpPost {
    std::string contentType; // e.g. "application/json"
    std::string body;
};

// Header lines sent with a request beyond those libcurl writes, e.g. "Authorization: Basic ...".
using HttpHeaders = std::vector<std::string>;

class HttpRequest {
public:
    enum class State { Running, Succeeded, Failed };

    // Whether `url` parses as an absolute http or https address with a host.
    static bool IsValidAddress(const std::string& url);

    // Starts a GET of `url`. A url that is not a valid address, or no libcurl handle, fails at
    // once (state Failed with the reason in error()). Redirects are not followed.
    explicit HttpRequest(const std::string& url, const HttpLimits& limits = {});
    // Starts a POST of `post` to `url`, otherwise as the GET.
    HttpRequest(const std::string& url, const HttpPost& post, const HttpLimits& limits = {});
    // Starts a POST of `*post`, or a GET when `post` is null, sending `headers` as well.
    HttpRequest(const std::string& url, const HttpPost* post, const HttpHeaders& headers,
                const HttpLimits& limits = {});
    // Cancels a running request and releases its connection.
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Moves the transfer on as far as it can without waiting, and answers the state. Once the
    // state is not Running, further calls change nothing.
    State Poll();
    State state() const { return m_state; }
    // The HTTP status code once answered (0 before, or without an answer).
    long status() const { return m_status; }
    // The body received so far (all of it once Succeeded). A Failed request keeps what came.
    const std::string& body() const { return m_body; }
    // Why it failed (network error text, or "HTTP 500"); empty unless Failed.
    const std::string& error() const { return m_error; }

private:
    struct Transfer;
    void Fail(std::string reason);
    std::unique_ptr<Transfer> m_transfer;
    State m_state = State::Running;
    long m_status = 0;
    std::string m_body;
    std::string m_error;
};

} // namespace Platform
