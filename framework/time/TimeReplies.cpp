/*
 * Turns the JSON reply of a time endpoint into an object that gives universal time. Each Parse
 * reads the text with ReadObject, copies the fields with ReadField and answers null when either
 * fails; UtcNow then converts the kept fields to a DateTime. The types differ in where a bad date
 * is handled: one falls back in UtcNow, one refuses it in Parse, and the one holding a tick count
 * clamps it.
 */
#include "framework/time/TimeReplies.h"

#include "framework/diagnostics/DebugEmpty.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/DeviceTime.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

namespace Tolvan {

namespace {

using Json = nlohmann::json;

// The JSON object of a reply text, or nothing (logged) for an empty text, bad JSON or another
// kind of value.
std::optional<Json> ReadObject(const char* typeName, const std::string& text) {
    DebugEmpty::Log(std::string(typeName) + ".Parse('" + text + "')");
    if (text.empty())
        return std::nullopt;
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, which the
    // next check catches.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        DebugEmpty::LogError(std::string(typeName) + ".Parse() - not a JSON object");
        return std::nullopt;
    }
    return json;
}

// Fills `field` from json[name] when present; false when present with another type.
template <class T> bool ReadField(const Json& json, const char* name, T& field) {
    const auto found = json.find(name);
    // A missing or null field counts as success and keeps the value the reply was constructed
    // with.
    if (found == json.end() || found->is_null())
        return true;
    // Chosen at compile time, because the range check below would not compile for a string.
    if constexpr (std::is_same_v<T, std::string>) {
        if (!found->is_string())
            return false;
    } else {
        if (!found->is_number_integer())
            return false;
        const auto wide = found->template get<std::int64_t>();
        // A value above INT64_MAX wraps to a negative one in `wide`, which could pass the range
        // check below: 9223372036854775808 would read as the smallest 64-bit number. So it is
        // refused from its unsigned form.
        if (found->is_number_unsigned() && found->template get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
            return false;
        // Refuses instead of truncating: 3000000000 does not fit a 32-bit field.
        if (wide < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            wide > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
            return false;
    }
    field = found->template get<T>();
    return true;
}

// Does no bounds check, so the caller must make sure that from + count lies within the text. Signs
// and spaces are refused. "07" goes 0, then 0 * 10 + 7 = 7; the at most four digits asked for here
// cannot overflow an int.
bool Digits(const std::string& text, std::size_t from, std::size_t count, int& value) {
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// "yyyy-MM-ddTHH:mm:ssZ" exactly, as a valid instant.
std::optional<DateTime> ReadIsoUtc(const std::string& text) {
    // The length is tested first, which makes the fixed positions here and in the Digits calls
    // valid. Fractional seconds or an offset such as "+00:00" fail.
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    CivilTime fields;
    if (!Digits(text, 0, 4, fields.year) || !Digits(text, 5, 2, fields.month) || !Digits(text, 8, 2, fields.day) ||
        !Digits(text, 11, 2, fields.hour) || !Digits(text, 14, 2, fields.minute) ||
        !Digits(text, 17, 2, fields.second))
        return std::nullopt;
    return DateTimeExtensions::FromCivil(fields, DateTimeKind::Utc);
}

} // namespace

std::unique_ptr<ITime> QuenbyTimeServer::Parse(const std::string& argText) {
    const std::optional<Json> json = ReadObject("QuenbyTimeServer", argText);
    if (!json)
        return nullptr;
    auto reply = std::make_unique<QuenbyTimeServer>();
    if (!ReadField(*json, "currentDateTime", reply->currentDateTime))
        return nullptr;
    return reply;
}

DateTime QuenbyTimeServer::UtcNow() const {
    if (const std::optional<DateTime> instant = ReadIsoUtc(currentDateTime))
        return *instant;
    // The fallback applies on every call, but the message is written only once per process.
    static bool told = false;
    if (!told) {
        told = true;
        std::fprintf(stderr, "zibber: the time server's date \"%s\" is not of the form yyyy-MM-ddTHH:mm:ssZ; "
                             "using the device clock\n", currentDateTime.c_str());
    }
    return DeviceTime::UtcNow();
}

std::unique_ptr<ITime> TimeGoogleUserContents::Parse(const std::string& argText) {
    const std::optional<Json> json = ReadObject("TimeGoogleUserContents", argText);
    if (!json)
        return nullptr;
    auto reply = std::make_unique<TimeGoogleUserContents>();
    if (!ReadField(*json, "day", reply->day) || !ReadField(*json, "month", reply->month) ||
        !ReadField(*json, "year", reply->year) || !ReadField(*json, "hours", reply->hours) ||
        !ReadField(*json, "minutes", reply->minutes) || !ReadField(*json, "seconds", reply->seconds) ||
        !ReadField(*json, "millis", reply->millis))
        return nullptr;
    // CivilTime is filled by position, year first, so this order must match the one in UtcNow.
    const CivilTime fields{reply->year, reply->month, reply->day, reply->hours, reply->minutes, reply->seconds, reply->millis};
    if (!DateTimeExtensions::FromCivil(fields)) {
        DebugEmpty::LogError("TimeGoogleUserContents.Parse() - the fields do not form a date-time");
        return nullptr;
    }
    return reply;
}

DateTime TimeGoogleUserContents::UtcNow() const {
    const CivilTime fields{year, month, day, hours, minutes, seconds, millis};
    // Parse has already refused fields that form no date-time, so the fallback matters only for an
    // object filled in another way.
    return DateTimeExtensions::FromCivil(fields).value_or(DateTime::MinValue());
}

std::unique_ptr<ITime> TimeWorldClockApi::Parse(const std::string& argText) {
    const std::optional<Json> json = ReadObject("TimeWorldClockApi", argText);
    if (!json)
        return nullptr;
    auto reply = std::make_unique<TimeWorldClockApi>();
    if (!ReadField(*json, "currentFileTime", reply->currentFileTime))
        return nullptr;
    return reply;
}

DateTime TimeWorldClockApi::UtcNow() const {
    if (currentFileTime < 0)
        return DateTime::MinValue();
    // Compares by subtraction because adding the offset first could overflow. With a maximum of
    // 100 and an offset of 30, 70 still converts to 100 while 71 is clamped.
    if (currentFileTime > DateTime::MaxTicks - FileTimeEpochTicks)
        return DateTime::MaxValue();
    return DateTime(currentFileTime + FileTimeEpochTicks, DateTimeKind::Utc);
}

} // namespace Tolvan
