// Duration texts from arbitrary input: the first bytes give the unit counts and the seconds (any
// float, infinities and NaN included), the rest four unit patterns split at '|'. No crash and no
// overflow (UBSan), and the minimum unit is never above the maximum.

#include "framework/time/DurationText.h"
#include "framework/time/NumberPattern.h"
#include "framework/time/TimeFormat.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    struct Head {
        std::int32_t days, hours, minutes;
        float seconds;
        std::uint8_t maxUnit, minUnit, ceil;
    } head{};
    if (size < sizeof head)
        return 0;
    std::memcpy(&head, data, sizeof head);
    std::string patterns[4];
    std::size_t index = 0;
    for (std::size_t i = sizeof head; i < size && index < 4; ++i) {
        if (data[i] == '|')
            ++index;
        else
            patterns[index] += static_cast<char>(data[i]);
    }
    using Unit = Tolvan::TimeFormat::Unit;
    const Tolvan::TimeFormat format(patterns[0], patterns[1], patterns[2], patterns[3],
                                    static_cast<Unit>(head.maxUnit % 6), static_cast<Unit>(head.minUnit % 6),
                                    head.ceil % 2 == 1);
    if (format.unitMin() > format.unitMax())
        std::abort();
    std::string text = Tolvan::FloatExtensions::ToText(head.days, head.hours, head.minutes, head.seconds, format);
    Tolvan::FloatExtensions::AppendRemainSeconds(head.seconds, format, text);
    Tolvan::FloatExtensions::AppendRemainSeconds(static_cast<float>(head.days), Tolvan::TimeFormat::Default(), text);
    Tolvan::NumberPattern(patterns[3]).Append(static_cast<double>(head.seconds) * 1e300, text);
    return 0;
}
