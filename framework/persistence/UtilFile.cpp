/*
 * Turns byte counts into readable text and moves whole files between disk and the JSON templates
 * of the header.
 */
#include "framework/persistence/UtilFile.h"

#include "platform/crypto/AtomicFile.h"
#include "platform/culture/Culture.h"

namespace Tolvan {

namespace {

// `value` with at most two decimals ("{0:0.##}"), rounded half away from zero, in the current
// culture: "1.5" or "1,5".
std::string TwoDecimals(double value) { return Platform::Culture::FormatUpTo(value, 2, false); }

} // namespace

std::string UtilFile::FileLengthToString(std::int64_t fileLength) {
    const float length = static_cast<float>(fileLength);
    if (length < KILO_BYTE_SIZE)
        return Platform::Culture::FormatInteger(fileLength, false) + " Bytes";
    // The unit is chosen before rounding: 1536 gives "1.5 KB" in a culture with a decimal point,
    // but 1048575 is still below this limit, divides to 1023.999 and reads "1024 KB".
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
    // Empty content is still a text, so LoadJsonToObject fails to parse it and logs, whereas
    // nullopt makes it return without a log line.
    return std::string(bytes->begin(), bytes->end());
}

void UtilFile::WriteText(const std::filesystem::path& path, std::string_view text) {
    Platform::WriteFileAtomically(path, text);
}

} // namespace Tolvan
