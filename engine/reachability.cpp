/*
 * Answers whether the machine has a network connection, either from a forced mode or, in Auto, by
 * walking the system's interface list. The list is fetched anew on each Auto query, so the answer
 * follows changes while the program runs. It sends nothing: a true result speaks of local
 * interfaces, not of a particular server.
 */
#include "engine/reachability.h"

#include "engine/config.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace engine {

namespace {

bool isUsableAddress(const sockaddr* address) {
    // getifaddrs may give an entry without an address.
    if (!address) {
        return false;
    }
    if (address->sa_family == AF_INET) {
        return true;
    }
    if (address->sa_family == AF_INET6) {
        // A link-local address alone reaches only the local segment, never a server.
        const auto* ipv6 = reinterpret_cast<const sockaddr_in6*>(address);
        return !IN6_IS_ADDR_LINKLOCAL(&ipv6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&ipv6->sin6_addr);
    }
    return false;
}

} // namespace

bool Reachability::reachable() const {
    switch (mode_) {
    case Mode::Reachable:
        return true;
    case Mode::Unreachable:
        return false;
    case Mode::Auto:
        break;
    }
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        // With no list to inspect, the answer is unreachable.
        return false;
    }
    bool usable = hasUsableInterface(interfaces);
    freeifaddrs(interfaces);
    return usable;
}

bool Reachability::hasUsableInterface(const ifaddrs* interfaces) {
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        unsigned flags = entry->ifa_flags;
        bool up = (flags & IFF_UP) && (flags & IFF_RUNNING);
        if (up && !(flags & IFF_LOOPBACK) && isUsableAddress(entry->ifa_addr)) {
            return true;
        }
    }
    return false;
}

Reachability::Mode Reachability::modeFromConfig(const Config& config) {
    const auto& value = config.get("platform.reachable");
    if (value.is_boolean()) {
        return value.get<bool>() ? Mode::Reachable : Mode::Unreachable;
    }
    // Anything but a boolean, the string "auto" included, selects Auto.
    return Mode::Auto;
}

} // namespace engine
