#include "platform/network/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace Platform {

namespace {

constexpr unsigned long kRouteUp = 0x1; // RTF_UP

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
            ++start;
        std::size_t end = start;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t')
            ++end;
        if (end > start)
            fields.push_back(line.substr(start, end - start));
        start = end;
    }
    return fields;
}

unsigned long Hex(std::string_view text) {
    const std::string copy(text);
    return std::strtoul(copy.c_str(), nullptr, 16);
}

// Visits each line's (destination, interface, flags) of a route table; `header` lines are skipped
// first.
template <class Visit>
void ForEachRoute(std::string_view table, int header, std::size_t destinationField, std::size_t nameField,
                  std::size_t flagsField, Visit visit) {
    std::size_t start = 0;
    int line = 0;
    while (start < table.size()) {
        std::size_t end = table.find('\n', start);
        if (end == std::string_view::npos)
            end = table.size();
        if (line++ >= header) {
            const std::vector<std::string_view> fields = Fields(table.substr(start, end - start));
            if (fields.size() > std::max({destinationField, nameField, flagsField}))
                visit(fields[destinationField], fields[nameField], Hex(fields[flagsField]));
        }
        start = end + 1;
    }
}

std::string ReadText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()) : std::string();
}

std::set<std::string> RunningInterfaces() {
    std::set<std::string> names;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return names;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        const unsigned int flags = entry->ifa_flags;
        if (entry->ifa_name != nullptr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK))
            names.insert(entry->ifa_name);
    }
    ::freeifaddrs(list);
    return names;
}

} // namespace

bool IsCarrierInterface(std::string_view name) {
    for (const std::string_view prefix : {"wwan", "rmnet", "ppp", "ccmni"})
        if (name.substr(0, prefix.size()) == prefix)
            return true;
    return false;
}

NETWORK_REACHABILITY ReachabilityFromRoutes(std::string_view ipv4Routes, std::string_view ipv6Routes,
                                            const std::set<std::string>& runningInterfaces) {
    NETWORK_REACHABILITY best = NETWORK_REACHABILITY::NOT_REACHABLE;
    const auto visit = [&](std::string_view destination, std::string_view name, unsigned long flags) {
        if (!(flags & kRouteUp) || name == "lo" || runningInterfaces.count(std::string(name)) == 0)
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

NETWORK_REACHABILITY ReadDeviceReachability() {
    return ReachabilityFromRoutes(ReadText("/proc/net/route"), ReadText("/proc/net/ipv6_route"),
                                  RunningInterfaces());
}

} // namespace Platform
