/*
 * Runs the Android bridge on the desktop, where the promotion settings decide which packages are
 * installed and which call fails. The tests follow the chain from activity to package manager to
 * query, each object coming from the one before. An injected fault surfaces as a BridgeError,
 * while a package that is not installed just has no launch intent.
 */
#include "platform/android/android_bridge.h"
#include "platform/android/bridge_error.h"

#include "engine/config.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using platform::android::AndroidBridge;
using platform::android::BridgeError;

// The settings go in as JSON text, and an empty error string means they were loaded. The check is
// an EXPECT because ASSERT cannot be used in a function that returns a value.
engine::Config deviceConfig(const nlohmann::json& installed, const std::string& fault = "none") {
    engine::Config config;
    std::string error = config.loadAreaDefaults("promotion",
                                                nlohmann::json{{"installedPackages", installed},
                                                               {"ownPackage", "com.example.self"},
                                                               {"bridgeFault", fault}}
                                                    .dump(),
                                                "test");
    EXPECT_EQ(error, "");
    return config;
}

// Keeps the order of the list, so callers can check it too. Each call walks the chain anew.
std::vector<std::string> installedNames(const AndroidBridge& bridge) {
    auto list = bridge.currentActivity().getPackageManager().getInstalledPackages(0);
    std::vector<std::string> names;
    for (int i = 0; i < list.size(); ++i) {
        names.push_back(list.get(i).packageName);
    }
    return names;
}

TEST(AndroidBridge, TheDesktopDeviceHasTheConfiguredPackagesAndThisGame) {
    engine::Config config = deviceConfig({"com.example.a", "com.example.b"});
    AndroidBridge bridge(config);
    // The game's own package comes first although the installed list does not name it; the others
    // follow in configured order.
    EXPECT_EQ(installedNames(bridge),
              (std::vector<std::string>{"com.example.self", "com.example.a", "com.example.b"}));
    auto packageManager = bridge.currentActivity().getPackageManager();
    EXPECT_TRUE(packageManager.getLaunchIntentForPackage("com.example.self").has_value());
    EXPECT_TRUE(packageManager.getLaunchIntentForPackage("com.example.b").has_value());
    EXPECT_FALSE(packageManager.getLaunchIntentForPackage("com.example.c").has_value());

    // The device follows the configuration, as a phone follows what is installed on it.
    config.set("promotion.installedPackages", nlohmann::json::array());
    // The bridge was built before this change, so it reads the settings at the query and not just
    // at construction.
    EXPECT_EQ(installedNames(bridge), std::vector<std::string>{"com.example.self"});
}

// Only a BridgeError counts as a failure here; another exception passes through and fails the test
// itself.
bool fails(const std::function<void()>& call) {
    try {
        call();
    } catch (const BridgeError&) {
        return true;
    }
    return false;
}

TEST(AndroidBridge, EachCallCanBeMadeToFail) {
    struct Case {
        const char* fault;
        bool activityFails, packageManagerFails, launchIntentFails, listFails;
    };
    // A fault early in the chain also fails the calls behind it: packageManager spares only the
    // activity, while launchIntent and installedPackages each spoil just their own query. An
    // unknown fault name fails all four, so a misspelt setting does not pass as "none".
    for (const Case& c : {Case{"currentActivity", true, true, true, true},
                          Case{"packageManager", false, true, true, true},
                          Case{"launchIntent", false, false, true, false},
                          Case{"installedPackages", false, false, false, true},
                          Case{"no such call", true, true, true, true}}) {
        engine::Config config = deviceConfig(nlohmann::json::array(), c.fault);
        AndroidBridge bridge(config);
        // A lambda, so that the chain runs again inside each fails(). A manager fetched once up
        // front would throw outside it when an early call is at fault.
        auto packageManager = [&] { return bridge.currentActivity().getPackageManager(); };
        EXPECT_EQ(fails([&] { bridge.currentActivity(); }), c.activityFails) << c.fault;
        EXPECT_EQ(fails([&] { packageManager(); }), c.packageManagerFails) << c.fault;
        EXPECT_EQ(fails([&] { packageManager().getLaunchIntentForPackage("com.example.self"); }),
                  c.launchIntentFails)
            << c.fault;
        EXPECT_EQ(fails([&] { packageManager().getInstalledPackages(0); }), c.listFails) << c.fault;
    }
}

} // namespace
