// The browser form of HttpRequest: the page's own fetch (Emscripten's fetch library over
// XMLHttpRequest), answered between frames by the browser's event loop, so Poll only reads the
// state the callbacks left. A browser that says it is offline fails the request at once, so the
// callers' fallbacks (the device clock) take over without waiting for a time-out. The browser
// follows redirects itself, has one time-out for the whole exchange, and refuses header lines
// that pages may not set.
#include "platform/http/HttpRequest.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

namespace {

// Whether the browser reports a network connection (navigator.onLine).
bool BrowserOnline() {
    return EM_ASM_INT({ return (typeof navigator === 'undefined' || navigator.onLine !== false) ? 1 : 0; }) != 0;
}

bool IsHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '[' || c == ']' || c == ':' || c == '_';
}

} // namespace

bool HttpRequest::IsValidAddress(const std::string& url) {
    std::size_t at = 0;
    if (url.compare(0, 7, "http://") == 0)
        at = 7;
    else if (url.compare(0, 8, "https://") == 0)
        at = 8;
    else
        return false;
    const std::size_t end = url.find_first_of("/?#", at);
    const std::string authority = url.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (authority.empty() || authority.find('@') != std::string::npos)
        return false;
    for (char c : authority)
        if (!IsHostCharacter(c))
            return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f)
            return false;
    return authority[0] != ':';
}

// The fetch in flight; its userData points back at the request until the request goes.
struct HttpRequest::Transfer {
    emscripten_fetch_t* fetch = nullptr;
    std::size_t maxBodyBytes = 0; // HttpLimits::maxBodyBytes
    // The fetch reads these while it starts; kept as long as the transfer.
    std::string postBody;
    std::vector<std::string> headerParts;     // name, value, name, value, ...
    std::vector<const char*> headerPointers; // into headerParts, then a null

    bool finished = false; // the browser has answered or given up

    ~Transfer() {
        if (fetch == nullptr)
            return;
        if (finished) {
            emscripten_fetch_close(fetch);
        } else {
            // Still in flight: closing it now could free it under a callback on its way, so it
            // is left to end on its own (within its time-out) and closes itself then.
            fetch->userData = nullptr;
        }
    }

    static void Finished(emscripten_fetch_t* fetch) {
        auto* owner = static_cast<HttpRequest*>(fetch->userData);
        if (owner == nullptr) {
            emscripten_fetch_close(fetch); // its request went while it ran
            return;
        }
        if (owner->m_transfer)
            owner->m_transfer->finished = true;
        if (owner->m_state != State::Running)
            return;
        owner->m_status = fetch->status;
        const std::size_t bound = owner->m_transfer ? owner->m_transfer->maxBodyBytes : 0;
        if (bound != 0 && fetch->numBytes > bound) {
            // The browser holds the whole answer by now; the bound still refuses it, as natively.
            owner->m_state = State::Failed;
            owner->m_error = "answer too large";
            return;
        }
        if (fetch->numBytes > 0 && fetch->data != nullptr)
            owner->m_body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        if (fetch->status >= 200 && fetch->status < 300) {
            owner->m_state = State::Succeeded;
        } else if (fetch->status == 0) {
            owner->m_state = State::Failed;
            owner->m_error = BrowserOnline() ? "no answer (network error or time-out)" : "the browser is offline";
        } else {
            owner->m_state = State::Failed;
            owner->m_error = "HTTP " + std::to_string(fetch->status);
        }
    }
};

HttpRequest::HttpRequest(const std::string& url, const HttpLimits& limits)
    : HttpRequest(url, nullptr, {}, limits) {}

HttpRequest::HttpRequest(const std::string& url, const HttpPost& post, const HttpLimits& limits)
    : HttpRequest(url, &post, {}, limits) {}

HttpRequest::HttpRequest(const std::string& url, const HttpPost* post, const HttpHeaders& headers,
                         const HttpLimits& limits) {
    if (!IsValidAddress(url)) {
        Fail("address does not parse: " + url);
        return;
    }
    if (!BrowserOnline()) {
        Fail("the browser is offline");
        return;
    }
    m_transfer = std::make_unique<Transfer>();
    Transfer& t = *m_transfer;
    t.maxBodyBytes = limits.maxBodyBytes;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, post != nullptr ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    for (const std::string& line : headers) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) {
            Fail("a header line without a name: " + line);
            return;
        }
        const std::size_t value = line.find_first_not_of(' ', colon + 1);
        t.headerParts.push_back(line.substr(0, colon));
        t.headerParts.push_back(value == std::string::npos ? std::string() : line.substr(value));
    }
    if (post != nullptr) {
        t.postBody = post->body;
        attr.requestData = t.postBody.data();
        attr.requestDataSize = t.postBody.size();
        if (!post->contentType.empty()) {
            t.headerParts.push_back("Content-Type");
            t.headerParts.push_back(post->contentType);
        }
    }
    for (const std::string& part : t.headerParts)
        t.headerPointers.push_back(part.c_str());
    t.headerPointers.push_back(nullptr);
    attr.requestHeaders = t.headerPointers.data();
    attr.timeoutMSecs = static_cast<unsigned long>(limits.totalTimeoutMs > 0 ? limits.totalTimeoutMs : 0);
    attr.userData = this;
    attr.onsuccess = &Transfer::Finished;
    attr.onerror = &Transfer::Finished;
    t.fetch = emscripten_fetch(&attr, url.c_str());
    if (t.fetch == nullptr)
        Fail("the request could not be started");
}

HttpRequest::~HttpRequest() = default;

void HttpRequest::Fail(std::string reason) {
    m_state = State::Failed;
    m_error = std::move(reason);
    m_transfer.reset();
}

HttpRequest::State HttpRequest::Poll() {
    if (m_state != State::Running && m_transfer)
        m_transfer.reset(); // the answer is in: release the fetch
    return m_state;
}

} // namespace Platform
