#pragma once
// Whether the device could reach the internet, as the operating system sees it, without sending
// anything: on Linux, a non-loopback interface that is up and running and carries a route (read
// from /proc/net/route and /proc/net/ipv6_route). A mobile-data interface (wwan, rmnet, ppp,
// ccmni) counts as the carrier's network, any other as a local area network. The page asks the
// browser instead (navigator.onLine, and navigator.connection.type for mobile data).

#include <functional>
#include <string>
#include <string_view>

namespace Platform {

// The values are the ones the network status publishes.
enum class NETWORK_REACHABILITY {
    NOT_REACHABLE = 0,
    REACHABLE_VIA_CARRIER_DATA_NETWORK = 1,
    REACHABLE_VIA_LOCAL_AREA_NETWORK = 2,
};

// Reads the device's reachability now: two small kernel tables and the interface list, never a
// network. Polled often, so it keeps its read buffers: after the first call it allocates nothing
// while the tables keep their size. Main thread only.
NETWORK_REACHABILITY ReadDeviceReachability();

// The reachability that these kernel tables give: `ipv4Routes` and `ipv6Routes` as the texts of
// /proc/net/route and /proc/net/ipv6_route; `isRunning(name)` tells whether a non-loopback
// interface of that name is up and running. A route counts when it is up (flag 0x1) on a running
// interface other than "lo" and leads beyond the link (link-local and multicast routes come with
// any interface that is up); a local network wins over mobile data.
NETWORK_REACHABILITY ReachabilityFromRoutes(std::string_view ipv4Routes, std::string_view ipv6Routes,
                                            const std::function<bool(std::string_view)>& isRunning);

// Whether an interface of this name is a mobile-data one.
bool IsCarrierInterface(std::string_view name);

} // namespace Platform
