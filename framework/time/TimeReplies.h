#pragma once
// The replies of the time endpoints, each read from the JSON text of its endpoint. A Parse answers
// nothing for an absent or empty text or one that is not a JSON object of the reply's fields (a
// field of the wrong type included); an object without the fields gives default fields.

#include "framework/base/DateTime.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tolvan {

// A parsed reply: the instant it stands for.
class ITime {
public:
    virtual ~ITime() = default;
    // Universal time of the reply.
    virtual DateTime UtcNow() const = 0;
};

// Reads a reply text; nullptr when it gives no result.
using TimeParser = std::unique_ptr<ITime> (*)(const std::string& argText);

// The studio's time endpoint, path "/getTime": {"currentDateTime": "yyyy-MM-ddTHH:mm:ssZ"}.
class QuenbyTimeServer final : public ITime {
public:
    static constexpr const char* Path = "/getTime";
    std::string currentDateTime;

    static std::unique_ptr<ITime> Parse(const std::string& argText);
    // The instant of currentDateTime when it has exactly the form above; otherwise the device's
    // universal time now (said once on standard error, as the clock is then not corrected).
    DateTime UtcNow() const override;
};

// The web-script echo endpoint, path "/macros/echo": int fields day, month, year, hours, minutes,
// seconds, millis. Fields that do not form a valid date-time give no result (the endpoint then
// counts as failed), so a malformed reply never sets the clock to the year 1.
class TimeGoogleUserContents final : public ITime {
public:
    static constexpr const char* Path = "/macros/echo";
    int day = 0, month = 0, year = 0, hours = 0, minutes = 0, seconds = 0, millis = 0;

    static std::unique_ptr<ITime> Parse(const std::string& argText);
    DateTime UtcNow() const override;
};

// A public world-clock service, path "/api/json/utc/now" (not fetched): currentFileTime, a Windows
// file time (100 ns since 1601-01-01 UTC).
class TimeWorldClockApi final : public ITime {
public:
    static constexpr const char* Path = "/api/json/utc/now";
    // Ticks of 1601-01-01 00:00:00 in the framework's count.
    static constexpr std::int64_t FileTimeEpochTicks = 504911232000000000LL;
    std::int64_t currentFileTime = 0;

    static std::unique_ptr<ITime> Parse(const std::string& argText);
    // Negative gives the minimum date-time, beyond the maximum the maximum date-time.
    DateTime UtcNow() const override;
};

} // namespace Tolvan
