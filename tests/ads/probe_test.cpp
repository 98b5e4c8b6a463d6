/*
 * Checks how a connection probe's outcome becomes Advertisement::isOnline, against local servers
 * and ports instead of a real address. One parameterised test covers an answer, an HTTP error, a
 * refused connection and a timeout; the other follows a single scene through three probes and
 * swaps the address between them.
 */
#include "tests/ads/ads_world.h"

#include <gtest/gtest.h>

namespace {

using ads_test::AdsWorld;
using ads_test::ProbeServer;
using ads_test::SilentPort;

struct ProbeCase {
    const char* name;
    // A function rather than a string, because the cases are listed before the servers exist and
    // their addresses are known only inside the running test.
    std::function<std::string(ProbeServer&, SilentPort& refusing, SilentPort& silent)> address;
    bool online;
};

class ProbeResult : public ::testing::TestWithParam<ProbeCase> {};

// Only a network-level failure means offline: an HTTP error still proves a connection.
TEST_P(ProbeResult, OnlineUnlessTheRequestFailsAtNetworkLevel) {
    ProbeServer server;
    SilentPort refusing(false);
    SilentPort silent(true);
    AdsWorld world({.probeAddress = GetParam().address(server, refusing, silent)});
    world.load();
    EXPECT_FALSE(Advertisement::isOnline) << "offline until the first probe completes";
    ASSERT_TRUE(world.awaitProbe());
    EXPECT_EQ(Advertisement::isOnline, GetParam().online);
}

INSTANTIATE_TEST_SUITE_P(
    Probe, ProbeResult,
    ::testing::Values(
        ProbeCase{"NoContent",
                  [](ProbeServer& s, SilentPort&, SilentPort&) { return s.url("/ok"); }, true},
        ProbeCase{"ServerError",
                  [](ProbeServer& s, SilentPort&, SilentPort&) { return s.url("/error"); }, true},
        ProbeCase{"ConnectionRefused",
                  [](ProbeServer&, SilentPort& refusing, SilentPort&) { return refusing.url(); },
                  false},
        ProbeCase{"TimedOut",
                  [](ProbeServer&, SilentPort&, SilentPort& silent) { return silent.url(); },
                  false}),
    [](const ::testing::TestParamInfo<ProbeCase>& info) { return info.param.name; });

TEST(Probe, RepeatsEveryIntervalAndKeepsTheLastResult) {
    ProbeServer server;
    SilentPort refusing(false);
    AdsWorld world({.probeAddress = server.url("/ok")});
    world.load();
    ASSERT_TRUE(world.awaitProbe());
    EXPECT_TRUE(Advertisement::isOnline);
    EXPECT_EQ(server.hits.load(), 1);
    auto first = world.ads->adobeRequest;

    // The next probe starts once pingInterval has passed, not before.
    world.ads->probeAddress = refusing.url();
    // pingInterval is in seconds and the world runs 60 frames in each: an interval of 5 would give
    // 298 frames here, still the same request, and 301 after the next step, when a new one must
    // exist.
    world.step(static_cast<int>(world.ads->pingInterval * 60) - 2);
    EXPECT_EQ(world.ads->adobeRequest, first);
    world.step(3);
    ASSERT_NE(world.ads->adobeRequest, first);
    ASSERT_TRUE(world.awaitProbe());
    EXPECT_FALSE(Advertisement::isOnline);

    world.ads->probeAddress = server.url("/ok");
    world.step(static_cast<int>(world.ads->pingInterval * 60) + 1);
    ASSERT_TRUE(world.awaitProbe());
    EXPECT_TRUE(Advertisement::isOnline);
    // The refused probe never reached this server, so only the first and the third are counted.
    EXPECT_EQ(server.hits.load(), 2);
}

} // namespace
