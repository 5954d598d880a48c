#include "platform/network/Reachability.h"

#include <cstring>

namespace Platform {

namespace {

constexpr unsigned long kRouteUp = 0x1; // RTF_UP

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The field numbered `index` (from 0) of a line of blank-separated fields; empty when it has fewer.
std::string_view Field(std::string_view line, std::size_t index) {
    std::size_t start = 0;
    for (std::size_t field = 0;; ++field) {
        while (start < line.size() && IsBlank(line[start]))
            ++start;
        std::size_t end = start;
        while (end < line.size() && !IsBlank(line[end]))
            ++end;
        if (start == end || field == index)
            return line.substr(start, end - start);
        start = end;
    }
}

unsigned long Hex(std::string_view text) {
    unsigned long value = 0;
    for (const char c : text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return 0;
        value = value * 16 + static_cast<unsigned long>(digit);
    }
    return value;
}

// Visits each line's (destination, interface, flags) of a route table; `header` lines are skipped.
template <class Visit>
void ForEachRoute(std::string_view table, int header, std::size_t destinationField, std::size_t nameField,
                  std::size_t flagsField, Visit visit) {
    std::size_t start = 0;
    for (int line = 0; start < table.size(); ++line) {
        std::size_t end = table.find('\n', start);
        if (end == std::string_view::npos)
            end = table.size();
        const std::string_view text = table.substr(start, end - start);
        const std::string_view name = Field(text, nameField);
        if (line >= header && !name.empty() && !Field(text, flagsField).empty())
            visit(Field(text, destinationField), name, Hex(Field(text, flagsField)));
        start = end + 1;
    }
}

} // namespace

bool IsCarrierInterface(std::string_view name) {
    for (const std::string_view prefix : {"wwan", "rmnet", "ppp", "ccmni"})
        if (name.substr(0, prefix.size()) == prefix)
            return true;
    return false;
}

NETWORK_REACHABILITY ReachabilityFromRoutes(std::string_view ipv4Routes, std::string_view ipv6Routes,
                                            const std::function<bool(std::string_view)>& isRunning) {
    NETWORK_REACHABILITY best = NETWORK_REACHABILITY::NOT_REACHABLE;
    const auto visit = [&](std::string_view destination, std::string_view name, unsigned long flags) {
        if (!(flags & kRouteUp) || name == "lo" || !isRunning(name))
            return;
        // Link-local and multicast routes come with any interface that is up, cable or not.
        if (destination.substr(0, 4) == "fe80" || destination.substr(0, 2) == "ff" ||
            destination == "0000FEA9")
            return;
        if (!IsCarrierInterface(name))
            best = NETWORK_REACHABILITY::REACHABLE_VIA_LOCAL_AREA_NETWORK;
        else if (best == NETWORK_REACHABILITY::NOT_REACHABLE)
            best = NETWORK_REACHABILITY::REACHABLE_VIA_CARRIER_DATA_NETWORK;
    };
    // /proc/net/route: a header line, then "Iface Destination Gateway Flags ...".
    ForEachRoute(ipv4Routes, 1, 1, 0, 3, visit);
    // /proc/net/ipv6_route: no header; "dest plen src plen nexthop metric refcnt use flags iface".
    ForEachRoute(ipv6Routes, 0, 0, 9, 8, visit);
    return best;
}

} // namespace Platform
