#include "framework/persistence/UtilFile.h"

#include "platform/crypto/AtomicFile.h"

#include <cmath>
#include <cstdio>

namespace Tolvan {

namespace {

// `value` with at most two decimals, rounded half away from zero, without trailing zeros.
std::string TwoDecimals(double value) {
    const double rounded = std::round(value * 100.0) / 100.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", rounded);
    std::string result = text;
    while (!result.empty() && result.back() == '0')
        result.pop_back();
    if (!result.empty() && result.back() == '.')
        result.pop_back();
    if (result == "-0")
        result = "0";
    return result;
}

} // namespace

std::string UtilFile::FileLengthToString(std::int64_t fileLength) {
    const float length = static_cast<float>(fileLength);
    if (length < KILO_BYTE_SIZE)
        return std::to_string(fileLength) + " Bytes";
    if (length < MEGA_BYTE_SIZE)
        return TwoDecimals(length / KILO_BYTE_SIZE) + " KB";
    if (length < GIGA_BYTE_SIZE)
        return TwoDecimals(length / MEGA_BYTE_SIZE) + " MB";
    if (length < TERA_BYTE_SIZE)
        return TwoDecimals(length / GIGA_BYTE_SIZE) + " GB";
    return TwoDecimals(length / TERA_BYTE_SIZE) + " TB";
}

std::optional<std::string> UtilFile::ReadText(const std::filesystem::path& path) {
    std::optional<std::vector<std::uint8_t>> bytes = Platform::ReadWholeFile(path);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

void UtilFile::WriteText(const std::filesystem::path& path, std::string_view text) {
    Platform::WriteFileAtomically(path, text);
}

} // namespace Tolvan
