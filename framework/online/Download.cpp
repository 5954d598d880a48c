/*
 * Runs a web request as a routine and, for pictures, decodes the received bytes, reporting the
 * outcome through the caller's result object.
 */
#include "framework/online/Download.h"

namespace Tolvan {

Engine::Routine CoDownload(std::string url, Platform::HttpLimits limits, DownloadResult& result) {
    // Clears what an earlier download left, so a reused result cannot mix old and new.
    result = DownloadResult{};
    Platform::HttpRequest request(url, limits);
    while (request.Poll() == Platform::HttpRequest::State::Running)
        co_yield nullptr;
    if (request.state() == Platform::HttpRequest::State::Succeeded) {
        result.ok = true;
        result.body = request.body();
    } else {
        result.error = request.error();
    }
}

Engine::Routine CoDownloadPicture(std::string url, PictureDownload& result) {
    result.texture = nullptr;
    const Engine::TextureLimits limits;
    Platform::HttpLimits http;
    http.maxBodyBytes = limits.maxBytes;
    co_yield CoDownload(std::move(url), http, result.download);
    if (!result.download.ok)
        co_return;
    std::string why;
    result.texture = Engine::TextureCodec::Decode(result.download.body, why, limits);
    if (!result.texture) {
        // A decoding failure also clears ok, so the caller has one flag to test.
        result.download.ok = false;
        result.download.error = why;
    }
}

} // namespace Tolvan
