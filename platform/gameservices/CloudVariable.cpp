/*
 * Settles which of two values a cloud variable keeps. Write and Merge both check the type and
 * refuse NaN, and both leave the entry and the dirty flag alone when the new value loses. Merge
 * always asks CloudIncomingWins, while Write asks it only for Highest and Lowest and gives a
 * Latest write a time that is sure to win.
 */
#include "platform/gameservices/CloudVariable.h"

#include <cmath>
#include <algorithm>
#include <utility>

namespace Platform {
namespace {

bool IsNaN(const CloudScalar& v) {
    if (const float* f = std::get_if<float>(&v)) return std::isnan(*f);
    if (const double* d = std::get_if<double>(&v)) return std::isnan(*d);
    return false;
}

// -1, 0 or 1 as a is below, equal to or above b; both hold the same alternative.
int Compare(const CloudScalar& a, const CloudScalar& b) {
    return std::visit(
        [&b](const auto& x) -> int {
            using T = std::decay_t<decltype(x)>;
            const T& y = std::get<T>(b);
            if constexpr (std::is_same_v<T, CloudTicks>) {
                return x.ticks < y.ticks ? -1 : (y.ticks < x.ticks ? 1 : 0);
            } else {
                return x < y ? -1 : (y < x ? 1 : 0);
            }
        },
        a);
}

} // namespace

bool CloudIncomingWins(CloudPolicy policy, const CloudEntry& held, const CloudEntry& incoming) {
    if (held.value.index() != incoming.value.index() || IsNaN(incoming.value)) return false;
    // Comparisons with NaN are all false, so without this line a held NaN could never be replaced
    // under Highest or Lowest.
    if (IsNaN(held.value)) return true;
    switch (policy) {
    case CloudPolicy::Latest: return incoming.writtenAtMs > held.writtenAtMs;
    case CloudPolicy::Highest: return Compare(incoming.value, held.value) > 0;
    case CloudPolicy::Lowest: return Compare(incoming.value, held.value) < 0;
    }
    return false;
}

CloudVariable::CloudVariable(std::string key, CloudPolicy policy, CloudScalar initial,
                             CloudScalar defaultValue, std::int64_t writtenAtMs)
    : m_key(std::move(key)), m_policy(policy), m_default(std::move(defaultValue)),
      m_entry{std::move(initial), writtenAtMs} {}

bool CloudVariable::Write(const CloudScalar& value, std::int64_t nowMs) {
    // The Latest branch does not pass through CloudIncomingWins, so the type is checked here.
    if (value.index() != m_entry.value.index()) return false;
    CloudEntry incoming{value, nowMs};
    if (m_policy == CloudPolicy::Latest) {
        if (IsNaN(value)) return false;
        // With 1000 held and a clock set back to 900, the write is stamped 1001.
        incoming.writtenAtMs = std::max(nowMs, m_entry.writtenAtMs + 1); // a write always follows the held one
    } else if (!CloudIncomingWins(m_policy, m_entry, incoming)) {
        return false;
    }
    m_entry = std::move(incoming);
    m_dirty = true;
    return true;
}

bool CloudVariable::Merge(const CloudEntry& incoming) {
    if (!CloudIncomingWins(m_policy, m_entry, incoming)) return false;
    m_entry = incoming;
    m_dirty = true;
    return true;
}

} // namespace Platform
