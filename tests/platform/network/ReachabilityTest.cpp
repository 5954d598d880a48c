// Reachability from the kernel's route tables: which routes count, and which kind of network.

#include "platform/network/Reachability.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Platform::NETWORK_REACHABILITY;
using Platform::ReachabilityFromRoutes;

// Column names that open the kernel's IPv4 table. The IPv6 table has no such line, so the IPv6
// texts below begin at once with a route.
constexpr const char* kHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

std::string Ipv4Route(const char* iface, const char* destination, const char* flags) {
    return std::string(iface) + "\t" + destination + "\t010200C0\t" + flags +
           "\t0\t0\t0\t00000000\t0\t0\t0\n";
}

// The IPv6 table puts the destination first and the interface last, with the address bytes in
// their natural order. The prefix length stays at hex 40, which is 64 bits, even for the all-zero
// destination.
std::string Ipv6Route(const char* destination, const char* flags, const char* iface) {
    return std::string(destination) +
           " 40 00000000000000000000000000000000 00 00000000000000000000000000000000 00000100 00000001 "
           "00000000 " +
           flags + "     " + iface + "\n";
}

TEST(ReachabilityTest, ReadsTheRouteTables) {
    struct Case {
        const char* what;
        std::string ipv4;
        std::string ipv6;
        // The interfaces that the predicate below calls running. A route on a name missing here
        // counts for nothing, as the case with an empty set shows.
        std::set<std::string> running;
        NETWORK_REACHABILITY expected;
    };
    const Case cases[] = {
        {"no tables", "", "", {}, NETWORK_REACHABILITY::NOT_REACHABLE},
        {"only the loopback",
         std::string(kHeader) + Ipv4Route("lo", "0000007F", "0001"),
         Ipv6Route("00000000000000000000000000000001", "80200001", "lo"),
         {"lo"},
         NETWORK_REACHABILITY::NOT_REACHABLE},
        {"a default route on a cable",
         std::string(kHeader) + Ipv4Route("eth0", "00000000", "0003"),
         "",
         {"eth0"},
         NETWORK_REACHABILITY::REACHABLE_VIA_LOCAL_AREA_NETWORK},
        {"a route that is down",
         std::string(kHeader) + Ipv4Route("eth0", "00000000", "0002"),
         "",
         {"eth0"},
         NETWORK_REACHABILITY::NOT_REACHABLE},
        {"an interface that is not running",
         std::string(kHeader) + Ipv4Route("eth0", "00000000", "0003"),
         "",
         {},
         NETWORK_REACHABILITY::NOT_REACHABLE},
        {"the header line alone names no interface",
         kHeader,
         "",
         {"Iface"},
         NETWORK_REACHABILITY::NOT_REACHABLE},
        {"mobile data",
         std::string(kHeader) + Ipv4Route("wwan0", "00000000", "0003"),
         "",
         {"wwan0"},
         NETWORK_REACHABILITY::REACHABLE_VIA_CARRIER_DATA_NETWORK},
        {"mobile data and wifi: the local network wins",
         std::string(kHeader) + Ipv4Route("rmnet0", "00000000", "0003") +
             Ipv4Route("wlan0", "00000000", "0003"),
         "",
         {"rmnet0", "wlan0"},
         NETWORK_REACHABILITY::REACHABLE_VIA_LOCAL_AREA_NETWORK},
        {"IPv4 link-local only",
         std::string(kHeader) + Ipv4Route("eth0", "0000FEA9", "0001"),
         "",
         {"eth0"},
         NETWORK_REACHABILITY::NOT_REACHABLE},
        {"IPv6 link-local and multicast only",
         "",
         Ipv6Route("fe800000000000000000000000000000", "00000001", "eth0") +
             Ipv6Route("ff000000000000000000000000000000", "00000001", "eth0"),
         {"eth0"},
         NETWORK_REACHABILITY::NOT_REACHABLE},
        {"an IPv6 default route",
         "",
         Ipv6Route("00000000000000000000000000000000", "00000003", "eth0"),
         {"eth0"},
         NETWORK_REACHABILITY::REACHABLE_VIA_LOCAL_AREA_NETWORK},
    };
    for (const Case& c : cases) {
        // The set holds std::string and its default comparison takes no string_view, hence the
        // copy.
        const auto isRunning = [&c](std::string_view name) { return c.running.count(std::string(name)) > 0; };
        EXPECT_EQ(ReachabilityFromRoutes(c.ipv4, c.ipv6, isRunning), c.expected) << c.what;
    }
}

} // namespace
