// The device's tables read from the kernel; the page's form is DeviceReachability.web.cpp.
#include "platform/network/Reachability.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <unistd.h>

#include <string>

namespace Platform {

namespace {

// Reads a whole (small) file into `out`, reusing its storage; empty when it cannot be read.
void ReadInto(const char* path, std::string& out) {
    out.clear();
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char chunk[4096];
    for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;)
        out.append(chunk, static_cast<std::size_t>(got));
    ::close(fd);
}

} // namespace

NETWORK_REACHABILITY ReadDeviceReachability() {
    static std::string ipv4;
    static std::string ipv6;
    ReadInto("/proc/net/route", ipv4);
    ReadInto("/proc/net/ipv6_route", ipv6);
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        list = nullptr;
    const auto isRunning = [list](std::string_view name) {
        for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
            const unsigned int flags = entry->ifa_flags;
            if (entry->ifa_name != nullptr && name == entry->ifa_name && (flags & IFF_UP) &&
                (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK))
                return true;
        }
        return false;
    };
    const NETWORK_REACHABILITY result = ReachabilityFromRoutes(ipv4, ipv6, isRunning);
    if (list != nullptr)
        ::freeifaddrs(list);
    return result;
}

} // namespace Platform
