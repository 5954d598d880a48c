#pragma once
// The picture cache of cross promotion: the folder "CrossImage" under the persistent data folder.
// Every name passes CacheFileName::MakeSafe first, so nothing is read or written outside the
// folder. Only bytes that decoded as a picture are written. A folder that cannot be written is
// told once on standard error; the game goes on and downloads the pictures again next time.

#include "engine/render/Texture2D.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Tolvan {

class CrossImageCache {
public:
    static constexpr const char* CROSS_IMAGE_PATH = "CrossImage";

    // The folder (it may not exist yet).
    static std::filesystem::path GetImageSavePath();
    // The file of a name in the folder, or empty when the name is refused.
    static std::filesystem::path GetImageSavePath(std::string_view szImageName);

    // Writes `bytes` under the name, making the folder when missing. False with the reason when
    // the name is refused or the folder or file cannot be written.
    static bool Write(std::string_view szImageName, std::string_view bytes, std::string& error);
    // The picture stored under the name; nullptr with the reason ("path(...) is not exist",
    // "file(...) is not exist", or why it does not decode).
    static std::shared_ptr<const Engine::Texture2D> Read(std::string_view szImageName, std::string& error);
};

} // namespace Tolvan
