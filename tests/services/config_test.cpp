/*
 * Checks how configuration is loaded, overridden and read. Defaults come first, from one JSON text
 * or from a folder with one file per area, and they fix which "area.key" names exist and what type
 * each value has. Overrides and single set() calls are then checked against those defaults.
 * Loading and setting return an error text, empty on success, while the getters report nothing and
 * fall back to an empty value.
 */
#include "engine/config.h"

#include "engine/reachability.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace {

using engine::Config;
using engine::Reachability;

// Holds a string, numbers, a list of strings and a boolean, so that each type rule has a key to be
// tried on.
constexpr const char* kDefaults = R"({
    "platform": {"reachable": "auto"},
    "promotion": {"host": "http://example.test", "refresh": 5.0, "hosts": ["a", "b"],
                  "enabled": true, "retries": 3}
})";

Config defaults() {
    Config config;
    // EXPECT is used because the ASSERT macros return without a value and cannot be used in a
    // function that returns a Config.
    EXPECT_EQ(config.loadDefaults(kDefaults, "defaults"), "");
    return config;
}

TEST(Config, ShippedAreaFilesLoadAndHoldThePlatformDefaults) {
    Config config;
    // Reads the real files from the source tree, so a malformed shipped file fails here.
    ASSERT_EQ(config.loadDefaultsFolder(std::string(DOMINOES_SOURCE_DIR) + "/resources/config"),
              "");
    EXPECT_EQ(config.get("platform.reachable"), "auto");
    EXPECT_EQ(Reachability::modeFromConfig(config), Reachability::Mode::Auto);
}

// The file name without ".json" becomes the area, so "interval" in ads.json is read as
// "ads.interval". Files with another extension are passed over without an error.
TEST(Config, FolderGivesOneAreaPerFileAndNamesABrokenFile) {
    TempFolder folder;
    folder.write("platform.json", R"({"reachable": false})");
    folder.write("ads.json", R"({"probeUrl": "https://example.test/", "interval": 5})");
    folder.write("README.txt", "not an area");
    Config config;
    ASSERT_EQ(config.loadDefaultsFolder(folder.path()), "");
    EXPECT_EQ(config.getString("ads.probeUrl"), "https://example.test/");
    EXPECT_EQ(config.getNumber("ads.interval"), 5);
    EXPECT_FALSE(config.has("README.txt"));
    EXPECT_EQ(Reachability::modeFromConfig(config), Reachability::Mode::Unreachable);

    // The text stops before the value, so it is not valid JSON. A fresh Config is used for each
    // failing load, which keeps the areas read above out of the result.
    folder.write("promotion.json", R"({"host": )");
    std::string error = Config().loadDefaultsFolder(folder.path());
    EXPECT_NE(error.find(folder.file("promotion.json")), std::string::npos) << error;

    // This one is valid JSON, but an area has to be an object with keys, so an array is refused
    // with its own message.
    folder.write("promotion.json", R"(["host"])");
    error = Config().loadDefaultsFolder(folder.path());
    EXPECT_NE(error.find("promotion.json: must be a JSON object"), std::string::npos) << error;

    EXPECT_NE(Config().loadDefaultsFolder(folder.file("missing")), "");
}

// "platform.reachable" has a rule of its own that holds even for defaults, where there is no
// earlier value to compare the type with.
TEST(Config, DefaultsRefuseAnUnusableReachableValue) {
    Config config;
    std::string error = config.loadAreaDefaults("platform", R"({"reachable": "yes"})", "p.json");
    EXPECT_NE(error.find("p.json"), std::string::npos);
    EXPECT_NE(error.find("platform.reachable"), std::string::npos);
}

TEST(Config, OverridesAreCheckedAgainstTheDefaults) {
    struct Case {
        const char* overrides;
        const char* error; // "" when accepted, otherwise a part of the message
    };
    // A value must have the type of its default, but whole and fractional numbers count as one
    // type: "retries" defaults to 3 and still takes 0.5. "platform.reachable" is the exception,
    // taking "auto", true or false although its default is a string. An empty list passes as a
    // list of strings, whereas one number among the strings spoils it.
    const Case cases[] = {
        {R"({})", ""},
        {R"({"platform": {"reachable": false}})", ""},
        {R"({"platform": {"reachable": true}})", ""},
        {R"({"platform": {"reachable": "auto"}})", ""},
        {R"({"promotion": {"refresh": 2}})", ""},
        {R"({"promotion": {"retries": 0.5}})", ""},
        {R"({"promotion": {"hosts": []}})", ""},
        {R"({"promotion": {"host": "http://other.test", "enabled": false}})", ""},
        {R"({"platform": {"reachable": "yes"}})",
         R"(my.json: "platform.reachable" must be "auto", true or false, not a string)"},
        {R"({"platform": {"reachable": 1}})", R"("platform.reachable" must be "auto")"},
        {R"({"platfrom": {"reachable": false}})", R"(my.json: unknown area "platfrom")"},
        {R"({"promotion": {"hots": "x"}})", R"(my.json: unknown key "promotion.hots")"},
        {R"({"promotion": {"host": 5}})",
         R"(my.json: "promotion.host" must be a string, not a number)"},
        {R"({"promotion": {"refresh": "5"}})", R"("promotion.refresh" must be a number)"},
        {R"({"promotion": {"enabled": 1}})", R"("promotion.enabled" must be a boolean)"},
        {R"({"promotion": {"hosts": ["a", 1]}})",
         R"("promotion.hosts" must be an array of strings, not an array)"},
        {R"({"promotion": {"host": null}})", R"("promotion.host" must be a string, not null)"},
        {R"({"promotion": "all"})", R"(my.json: area "promotion" must be a JSON object)"},
        {R"(["platform"])", "my.json: must be a JSON object"},
        {R"({"platform": )", "my.json: not valid JSON"},
    };
    for (const auto& c : cases) {
        // Each row starts from fresh defaults, so an accepted override cannot influence the next
        // row.
        Config config = defaults();
        std::string error = config.applyOverrides(c.overrides, "my.json");
        if (std::string(c.error).empty()) {
            EXPECT_EQ(error, "") << c.overrides;
        } else {
            // Only a part of the message has to match, which is why some rows leave out the file
            // name at the start.
            EXPECT_NE(error.find(c.error), std::string::npos) << c.overrides << " -> " << error;
        }
    }
}

TEST(Config, OverridesReplaceValuesAndABadFileChangesNothing) {
    Config config = defaults();
    ASSERT_EQ(config.applyOverrides(
                  R"({"platform": {"reachable": true}, "promotion": {"hosts": ["c"]}})", "o.json"),
              "");
    EXPECT_EQ(Reachability::modeFromConfig(config), Reachability::Mode::Reachable);
    // A list is replaced as a whole, not merged: ["a", "b"] overridden by ["c"] gives just "c".
    // Keys the override does not mention, such as "promotion.host", keep their default.
    EXPECT_EQ(config.getStringList("promotion.hosts"), std::vector<std::string>{"c"});
    EXPECT_EQ(config.getString("promotion.host"), "http://example.test");

    // "host" is acceptable here and only "hots" is unknown, yet neither is applied. Checking has
    // to finish before anything is stored, or the host would be left changed by a refused file.
    EXPECT_NE(config.applyOverrides(R"({"promotion": {"host": "http://changed.test", "hots": 1}})",
                                    "o.json"),
              "");
    EXPECT_EQ(config.getString("promotion.host"), "http://example.test");
}

TEST(Config, SetChecksLikeAnOverride) {
    Config config = defaults();
    // A boolean replaces the default string "auto", by the same exception as in an override file.
    EXPECT_EQ(config.set("platform.reachable", false), "");
    EXPECT_EQ(Reachability::modeFromConfig(config), Reachability::Mode::Unreachable);
    EXPECT_EQ(config.set("promotion.refresh", 0.25), "");
    EXPECT_DOUBLE_EQ(config.getNumber("promotion.refresh"), 0.25);
    EXPECT_NE(config.set("promotion.refresh", "soon"), "");
    EXPECT_NE(config.set("promotion.unknown", 1), "");
    EXPECT_NE(config.set("nowhere.key", 1), "");
    // Without a dot there is no area to look in, so the name is refused.
    EXPECT_NE(config.set("nodot", 1), "");
    // The refused "soon" must not have disturbed the 0.25 stored before it.
    EXPECT_DOUBLE_EQ(config.getNumber("promotion.refresh"), 0.25);
}

TEST(Config, ReadingAnAbsentOrMistypedKeyGivesAnEmptyValue) {
    Config config = defaults();
    EXPECT_TRUE(config.get("promotion.none").is_null());
    EXPECT_TRUE(config.get("none").is_null());
    EXPECT_FALSE(config.has("promotion.none"));
    EXPECT_TRUE(config.has("promotion.host"));
    // Getters do not convert between types: the number 5.0 read as a string gives "", and a string
    // read as a number gives 0. A caller that must tell an absent key from a real zero or empty
    // text has to ask has().
    EXPECT_EQ(config.getString("promotion.refresh"), "");
    EXPECT_EQ(config.getNumber("promotion.host"), 0.0);
    EXPECT_FALSE(config.getBool("promotion.host"));
    EXPECT_TRUE(config.getBool("promotion.enabled"));
    EXPECT_TRUE(config.getStringList("promotion.host").empty());
    EXPECT_EQ(config.getStringList("promotion.hosts"), (std::vector<std::string>{"a", "b"}));
}

} // namespace
