/*
 * Tests how Reachability decides whether the network can be reached. The automatic rule is tested
 * through hasUsableInterface, which walks a linked list like the one getifaddrs() returns; the
 * list is built here from tables, so the result does not depend on the machine. The fixed modes
 * are tested on the object itself.
 */
#include "engine/reachability.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <vector>

namespace {

using engine::Reachability;

// One row of the table. The address is text for inet_pton and is ignored when the family is 0, so
// it may then be null.
struct Interface {
    const char* name;
    unsigned flags;
    int family; // AF_INET, AF_INET6, or 0 for an entry without an address
    const char* address;
};

// A getifaddrs()-style list built from a table.
class InterfaceList {
  public:
    // Both vectors get their full size up front and must not grow afterwards, because the entries
    // hold pointers to each other and into the address storage. Zeroing each entry leaves the
    // fields that are not set here null.
    explicit InterfaceList(const std::vector<Interface>& interfaces)
        : entries_(interfaces.size()), addresses_(interfaces.size()) {
        for (size_t i = 0; i < interfaces.size(); ++i) {
            const Interface& from = interfaces[i];
            ifaddrs& entry = entries_[i];
            std::memset(&entry, 0, sizeof entry);
            entry.ifa_name = const_cast<char*>(from.name);
            entry.ifa_flags = from.flags;
            entry.ifa_next = i + 1 < interfaces.size() ? &entries_[i + 1] : nullptr;
            sockaddr_storage& storage = addresses_[i];
            std::memset(&storage, 0, sizeof storage);
            // The family field sits at the same place in sockaddr_in and sockaddr_in6, so setting
            // it through the generic storage serves both.
            storage.ss_family = static_cast<sa_family_t>(from.family);
            if (from.family == AF_INET) {
                inet_pton(AF_INET, from.address, &reinterpret_cast<sockaddr_in&>(storage).sin_addr);
            } else if (from.family == AF_INET6) {
                inet_pton(AF_INET6, from.address,
                          &reinterpret_cast<sockaddr_in6&>(storage).sin6_addr);
            }
            // getifaddrs() may report an interface with a null address, so a reader of the list
            // has to check before looking at the family.
            entry.ifa_addr = from.family ? reinterpret_cast<sockaddr*>(&storage) : nullptr;
        }
    }
    // The pointer is valid only while this object lives. An empty table gives null, the same as an
    // empty list.
    const ifaddrs* head() const { return entries_.empty() ? nullptr : &entries_[0]; }

  private:
    std::vector<ifaddrs> entries_;
    std::vector<sockaddr_storage> addresses_;
};

constexpr unsigned kUp = IFF_UP | IFF_RUNNING;
constexpr unsigned kLoopback = IFF_UP | IFF_RUNNING | IFF_LOOPBACK;

TEST(Reachability, AutoLooksForAnInterfaceThatCanReachTheNetwork) {
    struct Case {
        const char* what;
        std::vector<Interface> interfaces;
        bool reachable;
    };
    const std::vector<Case> cases = {
        {"no interfaces", {}, false},
        {"loopback only",
         {{"lo", kLoopback, AF_INET, "127.0.0.1"}, {"lo", kLoopback, AF_INET6, "::1"}},
         false},
        {"wired IPv4",
         {{"lo", kLoopback, AF_INET, "127.0.0.1"}, {"eth0", kUp, AF_INET, "192.168.1.20"}},
         true},
        {"interface down",
         {{"eth0", IFF_UP, AF_INET, "192.168.1.20"}, {"wlan0", 0, AF_INET, "10.0.0.2"}},
         false},
        {"no address (link layer entry)", {{"eth0", kUp, 0, nullptr}}, false},
        {"IPv6 link-local only", {{"eth0", kUp, AF_INET6, "fe80::1"}}, false},
        {"global IPv6",
         {{"eth0", kUp, AF_INET6, "fe80::1"}, {"eth0", kUp, AF_INET6, "2001:db8::5"}},
         true},
        {"loopback flag on a routable address", {{"lo", kLoopback, AF_INET, "10.1.1.1"}}, false},
    };
    for (const auto& c : cases) {
        InterfaceList list(c.interfaces);
        EXPECT_EQ(Reachability::hasUsableInterface(list.head()), c.reachable) << c.what;
    }
}

TEST(Reachability, FixedModesIgnoreTheInterfaces) {
    EXPECT_TRUE(Reachability(Reachability::Mode::Reachable).reachable());
    EXPECT_FALSE(Reachability(Reachability::Mode::Unreachable).reachable());
    Reachability reachability;
    // Only the default mode is checked, since asking it for reachable() would depend on the
    // network of the machine running the test.
    EXPECT_EQ(reachability.mode(), Reachability::Mode::Auto);
    reachability.setMode(Reachability::Mode::Unreachable);
    EXPECT_FALSE(reachability.reachable());
}

} // namespace
