/*
 * Accepts an ad unit only when it is exactly 32 hexadecimal digits, upper or lower case, so an
 * empty one is refused.
 */
#include "platform/ads/AdSdk.h"

namespace Platform::Ads {

bool IsValidAdUnit(const std::string& unit) {
    if (unit.size() != 32)
        return false;
    for (const char c : unit) {
        const bool digit = c >= '0' && c <= '9';
        const bool lower = c >= 'a' && c <= 'f';
        const bool upper = c >= 'A' && c <= 'F';
        if (!digit && !lower && !upper)
            return false;
    }
    return true;
}

} // namespace Platform::Ads
