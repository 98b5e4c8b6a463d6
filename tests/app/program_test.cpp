// The built program, started as a user would start it.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#ifndef DOMINOES_PROGRAM
#error "needs DOMINOES_PROGRAM"
#endif

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string output; // stdout and stderr
};

// Gives each test its own folder, named after the process id and the test, so that runs side by
// side do not share files. data lies inside it but is not created, which lets a test see whether
// the program did so.
class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("dominoes-program-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        data = folder / "data";
    }
    void TearDown() override { fs::remove_all(folder); }

    // Arguments are test-controlled and free of quotes.
    Outcome run(const std::string& arguments, const std::string& environment = "") const {
        fs::path log = folder / "output.txt";
        // The shell reads an assignment in front of the command as an environment variable for
        // that one run. 2>&1 comes after the file redirection so that stderr lands in the same
        // file as stdout.
        std::string command = environment + " '" + std::string(DOMINOES_PROGRAM) + "' " +
                              arguments + " >'" + log.string() + "' 2>&1";
        int status = std::system(command.c_str());
        Outcome outcome;
        // WEXITSTATUS has meaning only after a normal exit; -1 marks anything else and cannot be
        // confused with the codes 0, 1 and 2 tested below.
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        outcome.output = text.str();
        return outcome;
    }

    fs::path folder;
    fs::path data;
};

TEST_F(ProgramTest, HelpListsTheFlagsAndExitsCleanly) {
    Outcome o = run("--help");
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_NE(o.output.find("--headless"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("--screenshot"), std::string::npos) << o.output;
}

TEST_F(ProgramTest, ABadFlagStopsBeforeAnythingStarts) {
    // The other flags are valid, so the refusal can come only from --seats 7.
    Outcome o = run("--headless --frames 1 --data-dir " + data.string() + " --seats 7");
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_NE(o.output.find("--seats"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("2 to 4"), std::string::npos) << o.output;
    EXPECT_FALSE(fs::exists(data)) << "nothing may be written for a bad command line";
}

TEST_F(ProgramTest, ABadConfigurationFileIsAUsageError) {
    fs::path config = folder / "bad.json";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the program reads it.
    std::ofstream(config) << R"({"platform": {"reachable": "sometimes"}})";
    Outcome o =
        run("--headless --frames 1 --data-dir " + data.string() + " --config " + config.string());
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_NE(o.output.find("platform.reachable"), std::string::npos) << o.output;
}

TEST_F(ProgramTest, HeadlessTestSceneWritesItsScreenshotLogAndNothingElse) {
    fs::path shot = folder / "scene.png";
    Outcome o = run("--test-scene --headless --frames 3 --lang fr --seed 7 --window 640x360 "
                    "--data-dir " +
                    data.string() + " --screenshot " + shot.string());
    EXPECT_EQ(o.exitCode, 0) << o.output;
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_GT(fs::file_size(shot), 10'000u) << "a blank frame compresses to almost nothing";
    EXPECT_TRUE(fs::exists(data / "dominoes.log"));
    std::ifstream log(data / "dominoes.log");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("seed 7"), std::string::npos) << text.str();
}

TEST_F(ProgramTest, MissingTileImagesAreAClearError) {
    fs::path resources = folder / "resources";
    // The folder exists but is empty, and the real configuration is copied beside it, so the start
    // gets past the configuration and fails on the images alone, with exit code 1 where usage
    // errors give 2.
    fs::create_directories(resources / "Sprites" / "Theme0");
    fs::copy(fs::path(DOMINOES_SOURCE_DIR) / "resources" / "config", resources / "config");
    Outcome o = run("--headless --frames 1 --data-dir " + data.string(),
                    "DOMINOES_RESOURCES='" + resources.string() + "'");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.output.find((resources / "Sprites" / "Theme0").string()), std::string::npos)
        << o.output;
}

} // namespace
