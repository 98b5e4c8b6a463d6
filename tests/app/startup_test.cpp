/*
 * Checks three start-up functions: loading the configuration, finding the tile images and
 * preparing the data folder. They return an empty string on success and otherwise a message, in
 * which the tests look for the file, folder or key at fault. Input files are written to a folder
 * made for the running test and removed after it.
 */
#include "app/startup.h"

#include "engine/config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class StartupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("dominoes-startup-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path write(const std::string& name, const std::string& text) {
        fs::path path = folder / name;
        // Creates missing parents, so a name may contain folders, as in
        // empty-resources/Sprites/Theme0/readme.txt.
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path;
    }
    fs::path folder;
    const std::string resources = std::string(DOMINOES_SOURCE_DIR) + "/resources";
};

TEST_F(StartupTest, ShippedDefaultsLoadAndOverridesApply) {
    engine::Config config;
    ASSERT_EQ(loadConfiguration(config, resources, ""), "");
    EXPECT_EQ(config.get("platform.reachable"), "auto");
    // reachable accepts the string auto as well as a boolean, so the override changes its type
    // here; the number 3 is refused in the next test.
    fs::path overrides = write("offline.json", R"({"platform": {"reachable": false}})");
    ASSERT_EQ(loadConfiguration(config, resources, overrides.string()), "");
    EXPECT_EQ(config.get("platform.reachable"), false);
}

TEST_F(StartupTest, ConfigurationErrorsNameTheFileAndTheKey) {
    struct Case {
        const char* file;
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {"unknown-key.json", R"({"platform": {"colour": "red"}})", "platform.colour"},
        {"wrong-type.json", R"({"platform": {"reachable": 3}})", "platform.reachable"},
        {"unknown-area.json", R"({"weather": {"sunny": true}})", "weather"},
        {"broken.json", R"({"platform": )", "broken.json"},
    };
    for (const auto& c : cases) {
        // A fresh Config for each case keeps values from an earlier one out of the result.
        engine::Config config;
        fs::path path = write(c.file, c.text);
        std::string error = loadConfiguration(config, resources, path.string());
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.file << ": " << error;
        EXPECT_NE(error.find(c.file), std::string::npos) << c.file << ": " << error;
    }
    engine::Config config;
    std::string missing = (folder / "absent.json").string();
    EXPECT_NE(loadConfiguration(config, resources, missing).find(missing), std::string::npos);
}

TEST_F(StartupTest, TileImagesMustBeThere) {
    EXPECT_EQ(checkTileImages(resources), "");
    // The folder alone is not enough: with only a text file in it, the check must still fail and
    // name it.
    write("empty-resources/Sprites/Theme0/readme.txt", "no pictures here");
    std::string error = checkTileImages((folder / "empty-resources").string());
    EXPECT_NE(error.find("empty-resources/Sprites/Theme0"), std::string::npos) << error;
    error = checkTileImages((folder / "nothing-at-all").string());
    EXPECT_NE(error.find("nothing-at-all/Sprites/Theme0"), std::string::npos) << error;
}

TEST_F(StartupTest, DataFolderIsCreatedOrRefusedWithItsName) {
    fs::path nested = folder / "a" / "b";
    EXPECT_EQ(prepareDataFolder(nested.string()), "");
    EXPECT_TRUE(fs::is_directory(nested));
    // A plain file already holds the path, so no folder can be made there.
    fs::path file = write("plain-file", "x");
    std::string error = prepareDataFolder(file.string());
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
}

} // namespace
