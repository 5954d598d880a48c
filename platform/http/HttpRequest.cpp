/*
 * Runs one HTTP exchange on a libcurl multi handle that holds a single easy handle, so the
 * caller's thread never waits on the network. The constructor checks the address, sets every
 * option and queues the transfer; Poll then moves it on and turns libcurl's completion message
 * into Succeeded or Failed. Received bytes go straight into the request's own body string, which
 * outlives the transfer. Both endings release the handles at once, while status, body and error
 * stay readable.
 */
#include "platform/http/HttpRequest.h"

#include <curl/curl.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

namespace {

// libcurl's process-wide set-up, done once before the first handle.
bool GlobalInit() {
    // The static runs this once per process, so a failed start is remembered, not retried, and its
    // message appears once.
    static const bool ok = [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK)
            return true;
        std::fprintf(stderr, "zibber: the HTTP library did not start; server time uses the device clock\n");
        return false;
    }();
    return ok;
}

} // namespace

bool HttpRequest::IsValidAddress(const std::string& url) {
    CURLU* parts = curl_url();
    if (parts == nullptr)
        return false;
    // With no flags set, libcurl guesses no scheme, so "example.org/x" is refused.
    bool valid = curl_url_set(parts, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    char* scheme = nullptr;
    char* host = nullptr;
    if (valid && curl_url_get(parts, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parts, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        const std::string name(scheme);
        valid = (name == "http" || name == "https") && host[0] != '\0';
    } else {
        valid = false;
    }
    // Both pointers may still be null here, which curl_free accepts.
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(parts);
    return valid;
}

struct HttpRequest::Transfer {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string postBody; // libcurl reads it in place, so it lives as long as the transfer
    std::string* body = nullptr;
    std::size_t maxBodyBytes = 0;
    bool tooLarge = false;

    // Returning fewer bytes than offered makes libcurl abort. A bound of 0 means none. With a
    // bound of 1000 and 900 bytes held, a chunk of 200 is refused whole and the body stays at 900;
    // a chunk of 100 still fits.
    static std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        if (transfer.maxBodyBytes != 0 && transfer.body->size() + bytes > transfer.maxBodyBytes) {
            transfer.tooLarge = true;
            return 0; // ends the transfer with a write error
        }
        transfer.body->append(data, bytes);
        return bytes;
    }
    char errorText[CURL_ERROR_SIZE] = {};

    // The easy handle leaves the multi handle before either is cleaned up, and the header list
    // goes last because the easy handle refers to it.
    ~Transfer() {
        if (multi != nullptr && easy != nullptr)
            curl_multi_remove_handle(multi, easy);
        if (easy != nullptr)
            curl_easy_cleanup(easy);
        if (multi != nullptr)
            curl_multi_cleanup(multi);
        curl_slist_free_all(headers);
    }
};

HttpRequest::HttpRequest(const std::string& url, const HttpLimits& limits)
    : HttpRequest(url, nullptr, {}, limits) {}

HttpRequest::HttpRequest(const std::string& url, const HttpPost& post, const HttpLimits& limits)
    : HttpRequest(url, &post, {}, limits) {}

HttpRequest::HttpRequest(const std::string& url, const HttpPost* post, const HttpHeaders& headers,
                         const HttpLimits& limits) {
    if (!IsValidAddress(url)) {
        // Fail destroys the transfer, so each failure in this constructor returns at once; past
        // that point the reference t below would dangle.
        Fail("address does not parse: " + url);
        return;
    }
    if (!GlobalInit()) {
        Fail("the HTTP library is not available");
        return;
    }
    m_transfer = std::make_unique<Transfer>();
    Transfer& t = *m_transfer;
    t.multi = curl_multi_init();
    t.easy = curl_easy_init();
    if (t.multi == nullptr || t.easy == nullptr) {
        Fail("no HTTP handle");
        return;
    }
    curl_easy_setopt(t.easy, CURLOPT_ERRORBUFFER, t.errorText);
    t.body = &m_body;
    t.maxBodyBytes = limits.maxBodyBytes;
    curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, &Transfer::AppendBody);
    curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(t.easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    // No signals: the resolver would otherwise use SIGALRM for its time-out.
    curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, "http,https");
    HttpHeaders lines = headers;
    if (post != nullptr) {
        lines.push_back("Content-Type: " + post->contentType);
        // An empty Expect keeps libcurl from waiting for "100 Continue" before a larger body.
        lines.emplace_back("Expect:");
    }
    for (const std::string& line : lines) {
        // A failed append leaves the old list intact and still owned by the transfer, which frees
        // it.
        curl_slist* grown = curl_slist_append(t.headers, line.c_str());
        if (grown == nullptr) {
            Fail("no memory for the request headers");
            return;
        }
        t.headers = grown;
    }
    if (t.headers != nullptr)
        curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headers);
    if (post != nullptr) {
        t.postBody = post->body;
        curl_easy_setopt(t.easy, CURLOPT_POST, 1L);
        curl_easy_setopt(t.easy, CURLOPT_POSTFIELDS, t.postBody.c_str());
        // The explicit size lets a body with zero bytes in it go out whole instead of ending at
        // the first one.
        curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.postBody.size()));
    }
    if (curl_easy_setopt(t.easy, CURLOPT_URL, url.c_str()) != CURLE_OK) {
        Fail("address refused: " + url);
        return;
    }
    if (curl_multi_add_handle(t.multi, t.easy) != CURLM_OK)
        Fail("the request could not be queued");
}

HttpRequest::~HttpRequest() = default;

void HttpRequest::Fail(std::string reason) {
    m_state = State::Failed;
    m_error = std::move(reason);
    m_transfer.reset();
}

// Needs repeated calls, since the transfer advances only inside curl_multi_perform.
HttpRequest::State HttpRequest::Poll() {
    if (m_state != State::Running)
        return m_state;
    Transfer& t = *m_transfer;
    int running = 0;
    if (curl_multi_perform(t.multi, &running) != CURLM_OK) {
        Fail("the transfer stopped");
        return m_state;
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(t.multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // Copied out first, because the message belongs to the multi handle that Fail or the reset
        // below destroys.
        const CURLcode result = message->data.result;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &m_status);
        // Checked before the result, which would otherwise report the deliberate abort as a plain
        // write error.
        if (t.tooLarge) {
            Fail("answer too large");
        } else if (result != CURLE_OK) {
            // The text is copied into a string before Fail frees the buffer it came from.
            Fail(t.errorText[0] != '\0' ? std::string(t.errorText) : std::string(curl_easy_strerror(result)));
        } else if (m_status < 200 || m_status >= 300) {
            Fail("HTTP " + std::to_string(m_status));
        } else {
            m_state = State::Succeeded;
            m_transfer.reset();
        }
        return m_state;
    }
    return m_state;
}

} // namespace Platform
