// The real program, started as a child process on a damaged install or a damaged data folder.
// Each fault gives one clear message naming the file at fault; where the game can go on it
// runs its frames and exits 0, where it cannot it exits with an error code; it never crashes,
// and it never loses a stored value it could have kept.

#include "tests/reliability/child_process.h"

#include "engine/settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#ifndef DOMINOES_PROGRAM
#error "needs DOMINOES_PROGRAM"
#endif
#ifndef DOMINOES_SOURCE_DIR
#error "needs DOMINOES_SOURCE_DIR"
#endif

namespace {

namespace fs = std::filesystem;
using reliability::ChildOptions;
using reliability::ChildOutcome;

// Starts the game on a private copy of its resources and a data folder of its own, then judges it
// by exit code, captured output and the files left behind. The fixture lays out the folders, a
// table row damages one of them, runGame starts the child, and the test checks the result before
// TearDown clears up. Rows carry their damage and their expectations as functions, because the
// paths exist only once SetUp has run. Resource faults are judged by exit code and message; data
// faults also inspect the data folder afterwards.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    // A missing file reads as "", the same as an empty one, since a stream that failed to open
    // yields no characters.
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& file, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on file before a
    // child starts. The parent folder must exist.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Used whole as sound settings and compared byte for byte afterwards. Its first 20 characters end
// just after the quote that opens the second key, which makes the truncated case.
const std::string kStoredSettings = "{\n  \"Replay\": 1,\n  \"ShowPersonalizedAds\": 1\n}\n";

class ProgramFaults : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterised test's name has the form Test/Case; the slash would turn it into two
        // folder levels.
        std::replace(name.begin(), name.end(), '/', '-');
        folder = fs::temp_directory_path() /
                 ("dominoes-faults-" + std::to_string(::getpid()) + "-" + name);
        // Clears what an earlier process with the same id may have left behind.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Set outright, whatever the umask, so that a child running as another user can enter the
        // folder.
        fs::permissions(folder, fs::perms(0755));
        resources = folder / "resources";
        // Only the path is set. Rows create the folder themselves, and one puts a plain file
        // there.
        data = folder / "data";
        // The damage is done to this copy, so the source tree stays whole for the next test.
        fs::copy(fs::path(DOMINOES_SOURCE_DIR) / "resources", resources,
                 fs::copy_options::recursive);
    }
    void TearDown() override {
        std::error_code ec;
        // A folder left at mode 0 or 0555 cannot be emptied by an ordinary user, so its rights
        // come back first. The error code absorbs the case where the folder was never made.
        fs::permissions(data, fs::perms::all, ec);
        fs::remove_all(folder, ec);
    }

    // 30 headless frames of the game, as the player's machine would start it.
    ChildOutcome runGame(std::vector<std::string> extraArgs = {}, bool unprivileged = false) {
        ChildOptions options;
        // The game never reaches off this machine: its servers are a closed loopback port.
        fs::path config = folder / "loopback.json";
        // Kept beside the resources and data folders, not inside them, so no damage to either
        // reaches it. The two literals join into one JSON object.
        writeFile(config, R"({"ads": {"probeAddress": "http://127.0.0.1:9/generate_204"},)"
                          R"( "promotion": {"host": "http://127.0.0.1:9"}})");
        options.args = {"--headless", "--frames",    "30",       "--seed",       "5",
                        "--data-dir", data.string(), "--config", config.string()};
        options.args.insert(options.args.end(), extraArgs.begin(), extraArgs.end());
        // The dummy and software drivers let SDL start on a machine with no display or sound
        // device.
        options.environment = {{"DOMINOES_RESOURCES", resources.string()},
                               {"SDL_VIDEODRIVER", "dummy"},
                               {"SDL_RENDER_DRIVER", "software"},
                               {"SDL_AUDIODRIVER", "dummy"}};
        // Root passes most file permission checks, so the cases built on file modes mean something
        // only when the child gives up those rights.
        options.unprivileged = unprivileged;
        options.outputFile = (folder / "output.txt").string();
        return reliability::runChild(DOMINOES_PROGRAM, options);
    }

    fs::path folder;
    fs::path resources;
    fs::path data;
};

// Neither a crash nor a sanitizer report, whatever the exit code.
void expectNoCrash(const ChildOutcome& outcome) {
    // False means that a signal ended the child; the exit code says nothing in that case.
    EXPECT_TRUE(outcome.exited) << "killed by signal " << outcome.signal << "\n" << outcome.output;
    EXPECT_EQ(outcome.output.find("Sanitizer"), std::string::npos) << outcome.output;
    // The undefined-behaviour sanitizer by default prints its report and lets the program go on,
    // so the exit code alone would not show it.
    EXPECT_EQ(outcome.output.find("runtime error"), std::string::npos) << outcome.output;
}

struct ResourceFault {
    const char* name;
    // Runs after SetUp has made the copy and before the child starts.
    std::function<void(const fs::path& resources)> damage;
    std::vector<std::string> extraArgs;
    // In the table, 0 means the game plays on, 1 that something it cannot do without is gone, and
    // 2 that its configuration cannot be read.
    int exitCode;
    // What the one message must name, given the resources folder.
    std::function<std::string(const fs::path& resources)> names;
};

// GoogleTest finds this by argument type when it prints a parameter; without it, a failure would
// show the raw bytes of the struct.
void PrintTo(const ResourceFault& c, std::ostream* out) {
    *out << c.name;
}

// For messages that give the full path on disk. The name is captured by value because the returned
// function outlives the argument.
std::function<std::string(const fs::path&)> inFolder(const std::string& relative) {
    return [relative](const fs::path& resources) { return (resources / relative).string(); };
}
// For messages that give the resource's own path, without folder or extension, such as
// Sprites/Theme0/DOMINO_3-5.
std::function<std::string(const fs::path&)> resourcePath(const std::string& path) {
    return [path](const fs::path&) { return path; };
}

// The parameter comes from WithParamInterface because ProgramFaults already derives from Test, and
// TestWithParam would bring in a second Test base.
class DamagedResources : public ProgramFaults,
                         public ::testing::WithParamInterface<ResourceFault> {};

TEST_P(DamagedResources, OneMessageNamesTheFileAndTheGameGoesOnIfItCan) {
    const ResourceFault& c = GetParam();
    c.damage(resources);
    ChildOutcome outcome = runGame(c.extraArgs);
    expectNoCrash(outcome);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.output;
    // Exactly one line: none would leave the player without a reason, and a message repeated in
    // each of the 30 frames would bury it.
    EXPECT_EQ(outcome.linesContaining(c.names(resources)), 1) << outcome.output;
}

// The trailing slash lets the same string serve in path joins and in plain concatenation with a
// file name.
const std::string kTheme = "Sprites/Theme0/";

// A single missing or unreadable tile image leaves the game playable, while an empty theme folder
// stops it. Missing, cut and incomplete translations are all reported under the same resource
// path.
INSTANTIATE_TEST_SUITE_P(
    Program, DamagedResources,
    ::testing::Values(
        ResourceFault{"ATileImageMissing",
                      [](const fs::path& r) { fs::remove(r / kTheme / "DOMINO_3-5.png"); },
                      {},
                      0,
                      resourcePath(kTheme + "DOMINO_3-5")},
        ResourceFault{"TheTileBackMissing",
                      [](const fs::path& r) { fs::remove(r / kTheme / "DOMINO_BACK.png"); },
                      {},
                      0,
                      resourcePath(kTheme + "DOMINO_BACK")},
        ResourceFault{
            "ATileImageThatIsNotAPicture",
            [](const fs::path& r) { writeFile(r / kTheme / "DOMINO_6-6.png", "not a picture"); },
            {},
            0,
            inFolder(kTheme + "DOMINO_6-6.png")},
        ResourceFault{"NoTileImagesAtAll",
                      [](const fs::path& r) {
                          fs::remove_all(r / kTheme);
                          // The folder is put back empty, so the fault is a theme without images
                          // and not a missing folder.
                          fs::create_directories(r / kTheme);
                      },
                      {},
                      1,
                      inFolder("Sprites/Theme0")},
        ResourceFault{"TheTranslationsMissing",
                      [](const fs::path& r) { fs::remove(r / "Scripts/translations.json"); },
                      {},
                      0,
                      resourcePath("Scripts/translations")},
        ResourceFault{"TheTranslationsCutShort",
                      [](const fs::path& r) {
                          fs::path file = r / "Scripts/translations.json";
                          std::string text = readFile(file);
                          // Half of the text starts as valid JSON and never closes, so it fails in
                          // the parser and not when the file is opened.
                          writeFile(file, text.substr(0, text.size() / 2));
                      },
                      {"--lang", "fr"},
                      0,
                      resourcePath("Scripts/translations")},
        ResourceFault{
            "TheTranslationsWithoutTheLanguage",
            [](const fs::path& r) { writeFile(r / "Scripts/translations.json", R"({"EN": []})"); },
            {"--lang", "fr"},
            0,
            resourcePath("Scripts/translations")},
        ResourceFault{"TheFontMissing",
                      [](const fs::path& r) { fs::remove(r / "fonts/DejaVuSans.ttf"); },
                      {},
                      1,
                      inFolder("fonts/DejaVuSans.ttf")},
        ResourceFault{"TheBoldFontMissing",
                      [](const fs::path& r) { fs::remove(r / "fonts/DejaVuSans-Bold.ttf"); },
                      {},
                      1,
                      inFolder("fonts/DejaVuSans-Bold.ttf")},
        ResourceFault{"ABrokenConfigurationDefault",
                      [](const fs::path& r) { writeFile(r / "config/ads.json", "{\"probe"); },
                      {},
                      2,
                      inFolder("config/ads.json")},
        ResourceFault{"NoResourcesFolder",
                      [](const fs::path& r) { fs::remove_all(r); },
                      {},
                      1,
                      [](const fs::path& r) { return r.string(); }}),
    [](const ::testing::TestParamInfo<ResourceFault>& info) { return info.param.name; });

struct DataFault {
    const char* name;
    // Prepares the data folder (which does not exist yet).
    std::function<void(const fs::path& data)> prepare;
    // Set for the rows that rely on file modes, which would not stop a child running as root.
    bool unprivileged;
    int exitCode;
    // What one message must hold (the file's path is checked besides).
    const char* problem;
    const char* file; // under the data folder; "" for the folder itself
    // Checks the data folder after the run.
    std::function<void(const fs::path& data)> check;
};

void PrintTo(const DataFault& c, std::ostream* out) {
    *out << c.name;
}

class DamagedData : public ProgramFaults, public ::testing::WithParamInterface<DataFault> {};

TEST_P(DamagedData, OneMessageNamesTheFileAndNoStoredValueIsLost) {
    const DataFault& c = GetParam();
    c.prepare(data);
    ChildOutcome outcome = runGame({}, c.unprivileged);
    // Checked before anything else, because this code means the program itself never ran and there
    // is nothing to judge.
    if (outcome.exitCode == reliability::kCannotDropRights) {
        GTEST_SKIP() << "cannot run the program as an unprivileged user here";
    }
    expectNoCrash(outcome);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.output;
    // An empty name stands for the data folder itself; "settings.json" gives the full path inside
    // it.
    std::string file = *c.file == '\0' ? data.string() : (data / c.file).string();
    // A line that also names settings.json.corrupt contains this path too, so the move must be
    // reported in the same line as the fault or without the full path.
    EXPECT_EQ(outcome.linesContaining(file), 1) << file << "\n" << outcome.output;
    EXPECT_NE(outcome.output.find(c.problem), std::string::npos) << c.problem << "\n"
                                                                 << outcome.output;
    std::error_code ec;
    // The check below has to get into a folder the row may have closed. Adding the owner's bits
    // leaves the other bits alone.
    fs::permissions(data, fs::perms::owner_all, fs::perm_options::add, ec);
    c.check(data);
}

void storeSettings(const fs::path& data, const std::string& text) {
    fs::create_directories(data);
    writeFile(data / "settings.json", text);
}

// The bad file is kept byte for byte beside a fresh file the program can read.
std::function<void(const fs::path&)> movedAside(const std::string& original) {
    // The expected text is copied into the function, since the argument is gone by the time the
    // check runs.
    return [original](const fs::path& data) {
        EXPECT_EQ(readFile(data / "settings.json.corrupt"), original);
        // The fresh file has to parse, but its values are not compared, as the old ones could not
        // be read.
        EXPECT_TRUE(engine::Settings::parse(readFile(data / "settings.json")).has_value());
    };
}

void keptAsItWas(const fs::path& data) {
    // Compared as bytes, so even rewriting the same values in another layout would fail.
    EXPECT_EQ(readFile(data / "settings.json"), kStoredSettings);
}

// Where the folder itself is closed, the old file must stay untouched; where the folder can be
// written, a bad file is moved aside and replaced. The garbage row gives its length of 10 because
// its first byte is zero, which would otherwise make an empty string.
INSTANTIATE_TEST_SUITE_P(
    Program, DamagedData,
    ::testing::Values(
        DataFault{"AReadOnlyDataFolder",
                  [](const fs::path& d) {
                      storeSettings(d, kStoredSettings);
                      fs::permissions(d / "settings.json", fs::perms(0444));
                      // The folder is closed last, because the settings file could not be created
                      // in it afterwards.
                      fs::permissions(d, fs::perms(0555));
                  },
                  true, 0, "cannot be saved", "settings.json", keptAsItWas},
        DataFault{"AnUnreadableDataFolder",
                  [](const fs::path& d) {
                      storeSettings(d, kStoredSettings);
                      fs::permissions(d, fs::perms(0));
                  },
                  true, 0, "Permission denied", "settings.json", keptAsItWas},
        DataFault{"AnUnreadableSettingsFile",
                  [](const fs::path& d) {
                      storeSettings(d, kStoredSettings);
                      // Renaming a file needs write permission on its folder, not on the file.
                      // Opening the folder to everyone is what lets the unprivileged child move
                      // the unreadable file aside.
                      fs::permissions(d, fs::perms(0777));
                      fs::permissions(d / "settings.json", fs::perms(0));
                  },
                  true, 0, "cannot be read", "settings.json",
                  [](const fs::path& d) {
                      // A rename keeps the file's mode, so the moved file is still at 0 and must
                      // be made readable before its bytes are compared.
                      fs::permissions(d / "settings.json.corrupt", fs::perms(0644));
                      movedAside(kStoredSettings)(d);
                  }},
        DataFault{"ADataFolderThatIsAFile",
                  [](const fs::path& d) { writeFile(d, kStoredSettings); }, false, 2,
                  "cannot use the data folder", "",
                  [](const fs::path& d) { EXPECT_EQ(readFile(d), kStoredSettings); }},
        DataFault{"CorruptSettings",
                  [](const fs::path& d) { storeSettings(d, std::string("\0\xff{garbage", 10)); },
                  false, 0, "is not JSON", "settings.json",
                  movedAside(std::string("\0\xff{garbage", 10))},
        DataFault{"TruncatedSettings",
                  [](const fs::path& d) { storeSettings(d, kStoredSettings.substr(0, 20)); }, false,
                  0, "is not JSON", "settings.json", movedAside(kStoredSettings.substr(0, 20))},
        DataFault{"EmptySettings", [](const fs::path& d) { storeSettings(d, ""); }, false, 0,
                  "is not JSON", "settings.json", movedAside("")},
        DataFault{"SettingsOfTheWrongType",
                  [](const fs::path& d) { storeSettings(d, R"({"Replay": "1"})"); }, false, 0,
                  "Replay", "settings.json", movedAside(R"({"Replay": "1"})")},
        DataFault{"ASettingsFileThatIsAFolder",
                  [](const fs::path& d) { fs::create_directories(d / "settings.json"); }, false, 0,
                  "folder", "settings.json",
                  [](const fs::path& d) {
                      // The same rule holds for a folder in the file's place: it is moved, not
                      // deleted, and a regular file takes over the name.
                      EXPECT_TRUE(fs::is_directory(d / "settings.json.corrupt"));
                      EXPECT_TRUE(fs::is_regular_file(d / "settings.json"));
                  }}),
    [](const ::testing::TestParamInfo<DataFault>& info) { return info.param.name; });

// The control case: sound settings come through a run with their values.
TEST_F(ProgramFaults, StoredSettingsComeThroughARun) {
    storeSettings(data, kStoredSettings);
    ChildOutcome outcome = runGame();
    expectNoCrash(outcome);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    // Sound settings must give no message at all, which shows that the single lines expected in
    // the damaged cases come from the damage.
    EXPECT_EQ(outcome.linesContaining("settings.json"), 0) << outcome.output;
    auto values = engine::Settings::parse(readFile(data / "settings.json"));
    ASSERT_TRUE(values.has_value());
    // at() throws if the key is gone, so a lost value fails the test just as a changed one does.
    EXPECT_EQ(values->at("Replay"), 1);
}

} // namespace
