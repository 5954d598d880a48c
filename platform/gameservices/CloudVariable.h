#pragma once
// One typed variable of the cloud save: a key, a persistence policy, a default and the value the
// service holds for it. The game reads and writes it on the main thread; the service merges what
// it downloads into it with the same policy rule, so a write and a merge settle a conflict alike
// and a player is never asked to choose.

#include <cstdint>
#include <string>
#include <variant>

namespace Platform {

// How a competing value settles against the held one: the later write, the higher or the lower
// value wins. The numbers are stored by services and must not change.
enum class CloudPolicy : std::uint16_t { Latest = 0, Highest = 1, Lowest = 2 };

// A date-time kept in a cloud variable: 100-nanosecond ticks since 0001-01-01.
struct CloudTicks {
    std::int64_t ticks = 0;
    friend bool operator==(CloudTicks, CloudTicks) = default;
};

// The types a cloud variable can hold; the index is stored by services and must not change.
using CloudScalar = std::variant<bool, std::int32_t, std::int64_t, float, double, std::string, CloudTicks>;

// A value with the wall-clock time of its write (milliseconds since 1970), which `Latest` compares.
struct CloudEntry {
    CloudScalar value;
    std::int64_t writtenAtMs = 0;
};

// Whether `incoming` takes the place of `held` under `policy`. Values of another type than the
// held one never win (a variable keeps its type); NaN never wins; equal values keep the held one.
// `Latest` lets the later write win and keeps the held one on a tie; `Highest` and `Lowest`
// compare the values (booleans false < true, texts by bytes, date-times by ticks).
bool CloudIncomingWins(CloudPolicy policy, const CloudEntry& held, const CloudEntry& incoming);

class CloudVariable {
public:
    // The variable starts holding `initial`, written at `writtenAtMs`. `initial` and
    // `defaultValue` must hold the same type.
    CloudVariable(std::string key, CloudPolicy policy, CloudScalar initial, CloudScalar defaultValue,
                  std::int64_t writtenAtMs = 0);

    const std::string& key() const { return m_key; }
    CloudPolicy policy() const { return m_policy; }
    const CloudScalar& defaultValue() const { return m_default; }
    const CloudScalar& value() const { return m_entry.value; }
    const CloudEntry& entry() const { return m_entry; }
    // True once something has written or merged into the variable since it was created or last
    // marked clean; a service uploads dirty variables and marks them clean.
    bool isDirty() const { return m_dirty; }
    void MarkClean() { m_dirty = false; }

    // A write by the game at `nowMs`: kept only where the policy lets it win over the held value
    // (under `Latest` every write of the right type wins). Answers whether it was kept.
    bool Write(const CloudScalar& value, std::int64_t nowMs);
    // A value that came from elsewhere (a download): merged by the policy. Answers whether it
    // replaced the held value.
    bool Merge(const CloudEntry& incoming);

private:
    std::string m_key;
    CloudPolicy m_policy;
    CloudScalar m_default;
    CloudEntry m_entry;
    bool m_dirty = false;
};

} // namespace Platform
