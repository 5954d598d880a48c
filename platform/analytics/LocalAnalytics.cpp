/*
 * Turns each event or user property into one line of JSON and queues it for the file writer. A
 * public call works out how much room its part of the line needs, BeginLine reserves the string
 * and writes the opening all lines share, the call appends its own part and closes the braces, and
 * Push moves the finished text into m_writer. No lock is taken here: m_installId is fixed at
 * construction and m_sequence is atomic. The writer's refusal of a line when its queue is full is
 * not passed on to the caller; it shows only in the writer's dropped count.
 */
#include "platform/analytics/LocalAnalytics.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>
#include <utility>

namespace Platform {

const char* DependencyStatusText(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::AVAILABLE:
        return "Available";
    case DependencyStatus::UNAVAILABLE_DISABLED:
        return "UnavailableDisabled";
    case DependencyStatus::UNAVAILABLE_INVALID:
        return "UnavailableInvalid";
    case DependencyStatus::UNAVAILABLE_MISSING:
        return "UnavailableMissing";
    case DependencyStatus::UNAVAILABLE_PERMISSION:
        return "UnavailablePermission";
    case DependencyStatus::UNAVAILABLE_UPDATING:
        return "UnavailableUpdating";
    case DependencyStatus::UNAVAILABLE_OTHER:
        break;
    }
    // Reached for UNAVAILABLE_OTHER and for a number that matches no enumerator, so the result is
    // never null.
    return "UnavailableOther";
}

namespace {

// Takes an unsigned char because a signed one would make UTF-8 bytes from 0x80 up negative, hence
// below 0x20, and escape them.
bool NeedsEscape(unsigned char c) {
    return c == '"' || c == '\\' || c < 0x20;
}

// Copies, since the caller's description stays in use. Natively onProblem is called on the
// writer's thread.
LineFileWriterDesc WriterDesc(const LocalAnalyticsDesc& desc) {
    LineFileWriterDesc writer;
    writer.path = desc.path;
    writer.maxBytes = desc.maxFileBytes;
    writer.capacity = desc.queueCapacity;
    writer.onProblem = desc.onProblem;
    return writer;
}

// Room for a number's digits.
constexpr std::size_t kNumberRoom = 32;

// to_chars adds no terminating zero, so the end comes from result.ptr. The longest 64-bit integer
// takes 20 characters, which always fits.
template <class Number> void AppendNumber(std::string& out, Number value) {
    char digits[kNumberRoom];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

void AppendDouble(std::string& out, double value) {
    // Infinity minus itself is NaN, which differs from 0.0; a finite value gives exactly 0.
    if (value != value || value - value != 0.0) { // NaN and infinities have no JSON number
        out += "null";
        return;
    }
    char digits[kNumberRoom];
    // 17 significant digits bring the same double back when read: 0.1 becomes 0.10000000000000001.
    // The longest result has 24 characters.
    const int length = std::snprintf(digits, sizeof digits, "%.17g", value);
    out.append(digits, static_cast<std::size_t>(length > 0 ? length : 0));
}

void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    AppendJsonEscaped(out, text);
    out += '"';
}

// Ends an event's line with its one parameter, whose value `appendValue` writes.
template <class AppendValue>
void EndWithParameter(std::string& line, std::string_view parameterName, AppendValue appendValue) {
    line += ",\"parameters\":{";
    AppendQuoted(line, parameterName);
    line += ':';
    appendValue(line);
    line += "}}";
}

} // namespace

std::size_t JsonEscapedSize(std::string_view text) {
    std::size_t size = text.size();
    for (const char c : text)
        if (NeedsEscape(static_cast<unsigned char>(c)))
            size += c == '"' || c == '\\' || c == '\n' || c == '\t' || c == '\r' ? 1 : 5;
    return size;
}

void AppendJsonEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (!NeedsEscape(byte)) {
            out += c;
            continue;
        }
        out += '\\';
        switch (c) {
        case '"':
            out += '"';
            break;
        case '\\':
            out += '\\';
            break;
        case '\n':
            out += 'n';
            break;
        case '\t':
            out += 't';
            break;
        case '\r':
            out += 'r';
            break;
        default: {
            static const char hex[] = "0123456789abcdef";
            out += "u00";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        }
        }
    }
}

// Members are built in the order the class declares them, so m_desc is filled before the other two
// read it. Outside test mode this reads, and may write, the id file.
LocalAnalytics::LocalAnalytics(LocalAnalyticsDesc desc)
    : m_desc(std::move(desc)),
      m_installId(m_desc.testMode ? std::string("test") : InstallationId(m_desc.path)),
      m_writer(WriterDesc(m_desc)) {}

std::string LocalAnalytics::BeginLine(std::string_view kind, std::string_view name, std::size_t extra) {
    std::string line;
    // The 64 covers the fixed text, the quotes and up to 20 digits of time (61 together). `extra`
    // is what the caller will append; too small a figure costs only a reallocation.
    line.reserve(64 + m_installId.size() + kind.size() + JsonEscapedSize(name) + extra);
    line += "{\"time\":";
    // Taken in both modes, though only test mode prints it. Threads logging at once get different
    // counts, but may queue their lines in another order.
    const std::uint64_t count = m_sequence.fetch_add(1, std::memory_order_relaxed);
    if (m_desc.testMode) {
        AppendNumber(line, count);
    } else {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        AppendNumber(line, std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    line += ",\"install\":\"";
    line += m_installId; // hex digits only
    line += "\",\"kind\":\"";
    // Written unescaped, so `kind` must hold nothing that JSON would escape.
    line += kind;
    line += "\",\"name\":";
    AppendQuoted(line, name);
    return line;
}

void LocalAnalytics::LogEvent(std::string_view name) {
    std::string line = BeginLine("event", name, 2);
    line += '}';
    Push(std::move(line));
}

void LocalAnalytics::LogEvent(std::string_view name, std::string_view parameterName, std::int64_t value) {
    std::string line = BeginLine("event", name, 20 + JsonEscapedSize(parameterName) + kNumberRoom);
    EndWithParameter(line, parameterName, [value](std::string& out) { AppendNumber(out, value); });
    Push(std::move(line));
}

void LocalAnalytics::LogEvent(std::string_view name, std::string_view parameterName, std::int32_t value) {
    // The cast picks the 64-bit overload; without it this function would call itself forever.
    LogEvent(name, parameterName, static_cast<std::int64_t>(value));
}

void LocalAnalytics::LogEvent(std::string_view name, std::string_view parameterName, std::string_view value) {
    std::string line = BeginLine("event", name, 24 + JsonEscapedSize(parameterName) + JsonEscapedSize(value));
    EndWithParameter(line, parameterName, [value](std::string& out) { AppendQuoted(out, value); });
    Push(std::move(line));
}

void LocalAnalytics::LogEvent(std::string_view name, std::string_view parameterName, double value) {
    std::string line = BeginLine("event", name, 20 + JsonEscapedSize(parameterName) + kNumberRoom);
    EndWithParameter(line, parameterName, [value](std::string& out) { AppendDouble(out, value); });
    Push(std::move(line));
}

void LocalAnalytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    std::size_t extra = 20;
    // Six per entry: four quotes, a colon and a comma.
    for (const AnalyticsParameter& parameter : parameters)
        extra += 6 + JsonEscapedSize(parameter.first) + JsonEscapedSize(parameter.second);
    std::string line = BeginLine("event", name, extra);
    line += ",\"parameters\":{";
    bool first = true;
    // An empty list still writes "parameters":{}, and a repeated name is written each time it
    // occurs.
    for (const AnalyticsParameter& parameter : parameters) {
        if (!first)
            line += ',';
        first = false;
        AppendQuoted(line, parameter.first);
        line += ':';
        AppendQuoted(line, parameter.second);
    }
    line += "}}";
    Push(std::move(line));
}

void LocalAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    std::string line = BeginLine("user_property", name, 16 + JsonEscapedSize(value));
    line += ",\"value\":";
    AppendQuoted(line, value);
    line += '}';
    Push(std::move(line));
}

std::string LocalAnalytics::InstallationId(const std::filesystem::path& path) {
    std::filesystem::path idPath = path;
    idPath += ".id";
    // Accepts exactly what is generated below, which also lets BeginLine write the id unescaped.
    // Anything else in the file is replaced by a new id.
    const auto isId = [](const std::string& text) {
        if (text.size() != 16)
            return false;
        for (const char c : text)
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
                return false;
        return true;
    };
    {
        // The stream is closed at the end of this block, before the same file is opened for
        // writing.
        std::ifstream in(idPath);
        std::string stored;
        if (in && std::getline(in, stored) && isId(stored))
            return stored;
    }
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id;
    for (int i = 0; i < 16; ++i)
        id += "0123456789abcdef"[digit(device)];
    std::error_code ignored;
    if (idPath.has_parent_path())
        std::filesystem::create_directories(idPath.parent_path(), ignored);
    std::ofstream out(idPath, std::ios::trunc);
    out << id << '\n'; // an id that cannot be kept still tells this run's lines apart
    return id;
}

} // namespace Platform
