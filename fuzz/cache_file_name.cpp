// The picture-name rule on arbitrary names and addresses: a kept name is a plain file name of at
// most kMaxLength bytes, directly inside the cache folder, and stays as it is when made safe again.

#include "framework/online/CacheFileName.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void Check(const std::string& safe) {
    if (safe.empty())
        return;
    if (safe.size() > Tolvan::CacheFileName::kMaxLength || safe == "." || safe == ".." || safe.front() == '.' ||
        safe.front() == ' ' || safe.back() == '.' || safe.back() == ' ')
        std::abort();
    for (unsigned char c : safe)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
            c == '<' || c == '>' || c == '|')
            std::abort();
    const std::filesystem::path folder = "/cache/CrossImage";
    const std::filesystem::path file = folder / safe;
    if (file.parent_path() != folder || file.filename() != safe)
        std::abort();
    if (Tolvan::CacheFileName::MakeSafe(safe) != safe)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Check(Tolvan::CacheFileName::MakeSafe(text));
    Check(Tolvan::CacheFileName::MakeSafe(Tolvan::CacheFileName::GetFileNameFromUrl(text)));
    Check(Tolvan::CacheFileName::MakeSafe("https://cdn.example.com/" + text));
    return 0;
}
