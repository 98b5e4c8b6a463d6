// A process killed (SIGKILL) in the middle of saving its settings: the file is then the one it
// had before the save or the one after, never a broken or a mixed one, and a save that was
// complete is never undone.

#include "tests/reliability/child_process.h"

#include "engine/log.h"
#include "engine/settings.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#ifndef DOMINOES_PROGRAM
#error "needs DOMINOES_PROGRAM"
#endif
#ifndef DOMINOES_SOURCE_DIR
#error "needs DOMINOES_SOURCE_DIR"
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Values = std::map<std::string, int>;

constexpr int kKeys = 40;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string keyName(int k) {
    std::string digits = std::to_string(k);
    return "key" + std::string(2 - digits.size(), '0') + digits;
}

// Temporary files of saves that were cut short; each is removed once counted.
int sweepUnfinishedSaves(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("settings.json.tmp.", 0) == 0) {
            fs::remove(entry.path());
            ++count;
        }
    }
    return count;
}

class KilledWhileSaving : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("dominoes-kill-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / "settings.json";
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    fs::path file;
};

// The child: round after round, every key gets the round's number, one save per key. So every
// state the file can be in has keys 0..k at round n and the rest at round n - 1.
[[noreturn]] void saveForever(const std::string& path) {
    engine::Log log;
    log.setQuiet(true);
    engine::Settings settings(log, path);
    // The last key is the oldest: a round that was cut short is done again from its start.
    int round = settings.getInt(keyName(kKeys - 1), 0);
    for (;;) {
        ++round;
        for (int k = 0; k < kKeys; ++k) {
            settings.setInt(keyName(k), round);
        }
    }
}

// Every key there, and the values a save could have left: a run of one round, then the round
// before.
::testing::AssertionResult isAStateASaveLeaves(const Values& values) {
    if (values.size() != static_cast<size_t>(kKeys)) {
        return ::testing::AssertionFailure() << values.size() << " keys instead of " << kKeys;
    }
    int newest = values.begin()->second;
    bool older = false;
    for (const auto& [key, value] : values) {
        older = older || value != newest;
        if (value != (older ? newest - 1 : newest)) {
            return ::testing::AssertionFailure() << key << " holds " << value << " after round "
                                                 << newest << ": no save wrote that";
        }
    }
    return ::testing::AssertionSuccess();
}

int total(const Values& values) {
    int sum = 0;
    for (const auto& [key, value] : values) {
        sum += value;
    }
    return sum;
}

TEST_F(KilledWhileSaving, TheFileIsAlwaysTheOldOrTheNewOne) {
    Values start;
    for (int k = 0; k < kKeys; ++k) {
        start[keyName(k)] = 0;
    }
    std::ofstream(file) << engine::Settings::format(start);

    constexpr int kKills = 150;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    int progress = 0;
    int cutShort = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        pid_t child = ::fork();
        if (child == 0) {
            saveForever(file.string());
        }
        std::this_thread::sleep_for(std::chrono::microseconds(1000 + delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";

        std::string error;
        auto values = engine::Settings::parse(readFile(file), &error);
        ASSERT_TRUE(values.has_value()) << "kill " << kill << " left a broken file: " << error;
        ASSERT_TRUE(isAStateASaveLeaves(*values)) << "kill " << kill;
        ASSERT_GE(total(*values), progress) << "kill " << kill << " undid a finished save";
        progress = total(*values);
        cutShort += sweepUnfinishedSaves(folder);
    }
    RecordProperty("savesCutShort", cutShort);
    RecordProperty("savesFinished", progress);
    EXPECT_GT(progress, 0) << "no save ever finished: the kills came too early to mean anything";
    EXPECT_GT(cutShort, 0) << "no kill landed inside a save";
    EXPECT_FALSE(fs::exists(folder / "settings.json.corrupt"));
}

// The real program writes its settings while it starts (the consent screen records a refusal):
// killed at any moment of its start, it leaves a file the next launch reads, with the stored
// choice of the replay option intact.
TEST_F(KilledWhileSaving, TheProgramKilledWhileStartingKeepsItsSettings) {
    const std::string stored = "{\n  \"Replay\": 1,\n  \"ShowPersonalizedAds\": 1\n}\n";
    std::ofstream(file) << stored;
    fs::path config = folder / "loopback.json";
    std::ofstream(config) << R"({"ads": {"probeAddress": "http://127.0.0.1:9/generate_204"},)"
                          << R"( "promotion": {"host": "http://127.0.0.1:9"}})";

    reliability::ChildOptions options;
    options.args = {"--headless", "--realtime",    "--frames", "600",
                    "--data-dir", folder.string(), "--config", config.string()};
    options.environment = {{"DOMINOES_RESOURCES", std::string(DOMINOES_SOURCE_DIR) + "/resources"},
                           {"SDL_VIDEODRIVER", "dummy"},
                           {"SDL_RENDER_DRIVER", "software"},
                           {"SDL_AUDIODRIVER", "dummy"}};
    options.outputFile = (folder / "output.txt").string();

    constexpr int kKills = 25;
    int cutShort = 0;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> delayMs(0, 150);
    for (int kill = 0; kill < kKills; ++kill) {
        pid_t child = reliability::startChild(DOMINOES_PROGRAM, options);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(child, SIGKILL);
        reliability::waitForChild(child, options.outputFile);

        std::string error;
        auto values = engine::Settings::parse(readFile(file), &error);
        ASSERT_TRUE(values.has_value()) << "kill " << kill << " left a broken file: " << error;
        EXPECT_EQ(values->count("Replay") == 1 ? values->at("Replay") : -1, 1) << "kill " << kill;
        cutShort += sweepUnfinishedSaves(folder);
    }
    RecordProperty("savesCutShort", cutShort);
    EXPECT_FALSE(fs::exists(folder / "settings.json.corrupt"));
}

} // namespace
