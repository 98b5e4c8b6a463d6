/*
 * Tests Settings, a map of integers kept in memory and written to a JSON file on each change. A
 * second object on the same path plays the part of the next launch and shows what is really on
 * disk. Many tests deal with damage: a file that cannot be used is renamed with the ending
 * .corrupt, one line is logged and the defaults apply. If neither renaming nor writing works,
 * values still have to hold in memory for the life of the object.
 */
#include "engine/settings.h"

#include "engine/log.h"
#include "log_capture.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using engine::Log;
using engine::Settings;
namespace fs = std::filesystem;

// Sorted because directory_iterator gives the entries in no particular order. Subfolders are
// listed by name but not entered.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The path is built from the folder and so has to be declared after it. The file itself does not
// exist until a test writes one.
class SettingsTest : public ::testing::Test {
  protected:
    TempFolder folder;
    Log log;
    LogCapture capture{log};
    std::string path = folder.file("settings.json");
};

TEST_F(SettingsTest, EveryWriteIsOnDiskAtOnceAndReadByTheNextLaunch) {
    {
        Settings settings(log, path);
        EXPECT_EQ(settings.getInt("Replay", 0), 0);
        EXPECT_FALSE(settings.hasKey("Replay"));
        settings.setInt("Replay", 1);
        settings.setInt("ShowPersonalizedAds", -7);
        // Another launch while this one still runs sees the writes.
        Settings other(log, path);
        EXPECT_EQ(other.getInt("Replay", 0), 1);
        EXPECT_EQ(other.getInt("ShowPersonalizedAds", 0), -7);
    }
    Settings next(log, path);
    EXPECT_TRUE(next.hasKey("Replay"));
    EXPECT_EQ(next.getInt("Replay", 0), 1);
    EXPECT_EQ(next.getInt("Missing", 42), 42);
    EXPECT_EQ(Settings::parse(folder.read("settings.json")),
              (std::map<std::string, int>{{"Replay", 1}, {"ShowPersonalizedAds", -7}}));
    // Nothing but the settings file is left behind: no temporary files.
    EXPECT_EQ(filesIn(folder.path()), std::vector<std::string>{"settings.json"});
    // The first object started without a file, and that must not be logged: a missing file is a
    // normal first launch.
    EXPECT_TRUE(capture.lines.empty());
}

TEST_F(SettingsTest, DeleteKeyRemovesItFromTheFile) {
    Settings settings(log, path);
    settings.setInt("Replay", 1);
    settings.setInt("Other", 2);
    settings.deleteKey("Replay");
    EXPECT_FALSE(settings.hasKey("Replay"));
    // The object is still alive here, so the deletion must have been written at once and not left
    // to the destructor.
    EXPECT_EQ(Settings::parse(folder.read("settings.json")),
              (std::map<std::string, int>{{"Other", 2}}));
}

TEST_F(SettingsTest, BadFileIsMovedAsideWithOneLineAndDefaultsAreUsed) {
    struct Case {
        const char* text;
        const char* problem; // part of the log line
    };
    // One bad value condemns the whole file. 2147483648 and -2147483649 lie one step outside the
    // range of int, and 1.5 and true are not integers. The shallow [1, 2] parses and fails for its
    // type, while the deeply nested array is already turned down by the parser.
    const Case cases[] = {
        {"", "not JSON"},
        {"Replay=1", "not JSON"},
        {"{\"Replay\": 1", "not JSON"},
        {"[1, 2]", "not a JSON object"},
        {"{\"Replay\": \"1\"}", "\"Replay\""},
        {"{\"Replay\": 1.5}", "\"Replay\""},
        {"{\"Replay\": true}", "\"Replay\""},
        {"{\"Replay\": 2147483648}", "\"Replay\""},
        {"{\"Replay\": -2147483649}", "\"Replay\""},
        {"{\"Replay\": {\"nested\": 1}}", "\"Replay\""},
        {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
         "]]]]]]]]]",
         "not JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        folder.write("settings.json", c.text);
        capture.lines.clear();
        Settings settings(log, path);
        ASSERT_EQ(capture.lines.size(), 1u);
        const std::string& line = capture.lines[0];
        EXPECT_NE(line.find(path), std::string::npos) << line;
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
        EXPECT_NE(line.find(path + ".corrupt"), std::string::npos) << line;
        EXPECT_EQ(settings.getInt("Replay", 5), 5);
        // From the second round on, a .corrupt file from the round before is already there, so
        // moving aside has to replace it.
        EXPECT_EQ(folder.read("settings.json.corrupt"), c.text);
        // The bad file is renamed, not copied, which leaves the path free for the next write.
        EXPECT_FALSE(fs::exists(path));
        // Writing starts a fresh file and leaves the bad one alone.
        settings.setInt("Replay", 1);
        EXPECT_EQ(Settings::parse(folder.read("settings.json")),
                  (std::map<std::string, int>{{"Replay", 1}}));
        EXPECT_EQ(folder.read("settings.json.corrupt"), c.text);
        fs::remove(path);
    }
}

TEST_F(SettingsTest, IntegersAtTheEdgesOfTheRangeAreKept) {
    folder.write("settings.json", R"({"low": -2147483648, "high": 2147483647, "zero": 0})");
    Settings settings(log, path);
    EXPECT_EQ(settings.getInt("low", 0), INT_MIN);
    EXPECT_EQ(settings.getInt("high", 0), INT_MAX);
    // The default of 1 differs from the stored value, so a stored 0 cannot be mistaken for a
    // missing key.
    EXPECT_EQ(settings.getInt("zero", 1), 0);
    EXPECT_TRUE(capture.lines.empty());
}

TEST_F(SettingsTest, UnreadableFileIsMovedAsideToo) {
    // A folder where the file should be cannot be read as one.
    fs::create_directory(path);
    Settings settings(log, path);
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find(path), std::string::npos);
    // Renaming works on a folder as well, so the path becomes free and the write below can create
    // a normal file there.
    EXPECT_TRUE(fs::is_directory(path + ".corrupt"));
    settings.setInt("Replay", 1);
    EXPECT_EQ(Settings(log, path).getInt("Replay", 0), 1);
}

TEST_F(SettingsTest, BadFileThatCannotBeMovedAsideIsNeverOverwritten) {
    folder.write("settings.json", "garbage that may still be worth a look");
    // Nothing can be renamed onto a folder that holds files.
    folder.write("settings.json.corrupt/keep", "x");
    Settings settings(log, path);
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find("could not be moved aside"), std::string::npos);
    EXPECT_NE(capture.lines[0].find(path), std::string::npos);
    // With the bad file still in place, saving is given up: the value is kept in memory, the file
    // stays as it was and no second line is logged.
    settings.setInt("Replay", 1);
    EXPECT_EQ(settings.getInt("Replay", 0), 1);
    EXPECT_EQ(folder.read("settings.json"), "garbage that may still be worth a look");
    EXPECT_EQ(capture.lines.size(), 1u);
}

TEST_F(SettingsTest, FolderThatCannotBeWrittenLogsOnceAndKeepsValuesInMemory) {
    // The parent folder is not created on demand, so each of the three writes below fails, but
    // only one line may be logged.
    std::string unwritable = folder.file("no-such-folder/settings.json");
    Settings settings(log, unwritable);
    settings.setInt("Replay", 1);
    settings.setInt("Replay", 0);
    settings.setInt("ShowPersonalizedAds", 1);
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find(unwritable), std::string::npos) << capture.lines[0];
    // The default of 5 was never stored, so getting 0 shows that the second write replaced the
    // first in memory.
    EXPECT_EQ(settings.getInt("Replay", 5), 0);
    EXPECT_EQ(settings.getInt("ShowPersonalizedAds", 5), 1);
}

TEST_F(SettingsTest, ReloadReadsTheFileAsANewLaunchWould) {
    Settings settings(log, path);
    settings.setInt("Replay", 1);
    // A second, short-lived object changes the file. The first one answers from its own copy and
    // keeps returning 1 until it reloads.
    Settings(log, path).setInt("Replay", 2);
    EXPECT_EQ(settings.getInt("Replay", 0), 1);
    settings.reload();
    EXPECT_EQ(settings.getInt("Replay", 0), 2);

    folder.write("settings.json", "{broken");
    settings.reload();
    // Reloading a broken file does not keep the 2 read earlier; the values are dropped, the
    // default applies and the file is moved aside just as at launch.
    EXPECT_EQ(settings.getInt("Replay", 0), 0);
    EXPECT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(folder.read("settings.json.corrupt"), "{broken");
}

TEST_F(SettingsTest, EmptyPathKeepsEverythingInMemory) {
    Settings settings(log, "");
    settings.setInt("Replay", 1);
    EXPECT_EQ(settings.getInt("Replay", 0), 1);
    settings.reload();
    // Reload discards values that were held only in memory, so the 1 set above is gone and the
    // default comes back.
    EXPECT_EQ(settings.getInt("Replay", 0), 0);
    EXPECT_TRUE(capture.lines.empty());
}

} // namespace
