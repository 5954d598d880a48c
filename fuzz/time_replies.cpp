// The time endpoints' replies read from arbitrary text: no crash, and a reply that reads stands for
// an instant the date type can hold (a web-script reply's fields form a date-time).

#include "framework/time/DateTimeExtensions.h"
#include "framework/time/TimeReplies.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (Tolvan::TimeParser parse : {&Tolvan::QuenbyTimeServer::Parse, &Tolvan::TimeGoogleUserContents::Parse,
                                     &Tolvan::TimeWorldClockApi::Parse}) {
        if (const auto reply = parse(text)) {
            const Tolvan::DateTime at = reply->UtcNow();
            if (at.Ticks() < 0 || at.Ticks() > Tolvan::DateTime::MaxTicks)
                std::abort();
        }
    }
    if (const auto echo = Tolvan::TimeGoogleUserContents::Parse(text)) {
        const Tolvan::CivilTime back = Tolvan::DateTimeExtensions::ToCivil(echo->UtcNow());
        const auto* fields = static_cast<const Tolvan::TimeGoogleUserContents*>(echo.get());
        if (back.year != fields->year || back.month != fields->month || back.day != fields->day ||
            back.hour != fields->hours || back.millisecond != fields->millis)
            std::abort();
    }
    return 0;
}
