/*
 * Stores and loads encoded pictures as files, reporting every failure through the `error` text and
 * an empty result. Both directions get their path from GetImageSavePath, so a name maps to the
 * same file when written and when read. Write replaces a file through a temporary neighbour; Read
 * checks folder, file and size before it decodes.
 */
#include "framework/online/CrossImageCache.h"

#include "engine/device/Application.h"
#include "framework/online/CacheFileName.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Tolvan {

namespace {

// Said once per process: the player would otherwise wonder why pictures load slowly every time.
void TellUnwritableOnce(const std::filesystem::path& folder, const std::string& why) {
    // The flag covers the whole process, so only the first failure's folder and reason are
    // printed, whichever step of Write it came from.
    static bool told = false;
    if (told)
        return;
    told = true;
    std::fprintf(stderr, "zibber: cannot keep cross-promotion pictures in %s (%s); they are downloaded each time\n",
                 folder.string().c_str(), why.c_str());
}

} // namespace

std::filesystem::path CrossImageCache::GetImageSavePath() {
    return Engine::Application::persistentDataPath() / CROSS_IMAGE_PATH;
}

// A refused name gives an empty path, not the folder itself, which would otherwise pass for a
// usable path. Callers must test for empty.
std::filesystem::path CrossImageCache::GetImageSavePath(std::string_view szImageName) {
    const std::string safe = CacheFileName::MakeSafe(szImageName);
    return safe.empty() ? std::filesystem::path() : GetImageSavePath() / safe;
}

bool CrossImageCache::Write(std::string_view szImageName, std::string_view bytes, std::string& error) {
    const std::filesystem::path path = GetImageSavePath(szImageName);
    if (path.empty()) {
        error = "refused file name";
        return false;
    }
    const std::filesystem::path folder = GetImageSavePath();
    std::error_code failed;
    // A folder that already exists is not an error here, so this can run before each write.
    std::filesystem::create_directories(folder, failed);
    if (failed) {
        error = failed.message();
        TellUnwritableOnce(folder, error);
        return false;
    }
    // A new file beside the old one, renamed over it: a failed write never leaves half a picture.
    const std::filesystem::path part = path.string() + ".part";
    {
        // Truncating discards whatever an interrupted earlier write left in the ".part" file.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a full disk may show only now; the stream is therefore
        // tested after it. Windows also refuses to rename or remove a file that is still open this
        // way.
        out.close();
        if (!out) {
            error = "cannot write " + part.string();
            std::filesystem::remove(part, failed);
            TellUnwritableOnce(folder, error);
            return false;
        }
    }
    // Both paths lie in the same folder, so the rename stays on one file system, and it replaces
    // an existing picture.
    std::filesystem::rename(part, path, failed);
    if (failed) {
        // The message is taken first because the remove below overwrites `failed`.
        error = failed.message();
        std::filesystem::remove(part, failed);
        TellUnwritableOnce(folder, error);
        return false;
    }
    return true;
}

std::shared_ptr<const Engine::Texture2D> CrossImageCache::Read(std::string_view szImageName, std::string& error) {
    const std::filesystem::path path = GetImageSavePath(szImageName);
    if (path.empty()) {
        error = "refused file name";
        return nullptr;
    }
    // With an error_code the file system calls do not throw; a folder or file that cannot be
    // queried counts as absent.
    std::error_code failed;
    if (!std::filesystem::is_directory(GetImageSavePath(), failed)) {
        error = "path(" + path.string() + ") is not exist";
        return nullptr;
    }
    if (!std::filesystem::is_regular_file(path, failed)) {
        error = "file(" + path.string() + ") is not exist";
        return nullptr;
    }
    const Engine::TextureLimits limits;
    // The size is checked before reading, so an oversized file never reaches memory. On failure
    // file_size returns the largest value, so `failed` decides which reason is reported.
    const auto size = std::filesystem::file_size(path, failed);
    if (failed || size > limits.maxBytes) {
        error = failed ? failed.message() : "file(" + path.string() + ") is too large";
        return nullptr;
    }
    // A file that cannot be opened yields empty bytes, which go to Decode like any other content.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Engine::TextureCodec::Decode(bytes, error, limits);
}

} // namespace Tolvan
