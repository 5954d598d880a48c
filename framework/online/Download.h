#pragma once
// One GET as a routine step of its owner: polled once a frame until it ends, so a frame never
// waits on the network; stopping the owner's routine cancels it.

#include "engine/core/Routine.h"
#include "engine/render/Texture2D.h"
#include "platform/http/HttpRequest.h"

#include <memory>
#include <string>

namespace Tolvan {

struct DownloadResult {
    bool ok = false;
    std::string body;  // the whole answer when ok
    std::string error; // why not, otherwise
};

// Fetches `url` into `result` (which must outlive the routine).
Engine::Routine CoDownload(std::string url, Platform::HttpLimits limits, DownloadResult& result);

// Longest list document and picture accepted.
inline constexpr std::size_t kMaxListDocumentBytes = 1u << 20;

// A picture fetched and decoded: `texture` is set only for bytes that decoded within the limits.
struct PictureDownload {
    DownloadResult download;
    std::shared_ptr<const Engine::Texture2D> texture;
};
Engine::Routine CoDownloadPicture(std::string url, PictureDownload& result);

} // namespace Tolvan
