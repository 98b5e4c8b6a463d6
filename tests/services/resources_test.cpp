/*
 * Tests how Resources turns a path without an extension into a file below its root, and how locate
 * finds that root from the path of the executable. The fixture writes a small resource tree,
 * captures the log and plugs in an image loader that records each file it is asked for. Tests
 * therefore check three things side by side: the value returned, the lines logged and the files
 * that reached the loader. The locate tests build their own folders and control the environment
 * variable.
 */
#include "engine/resources.h"

#include "engine/log.h"
#include "engine/texture.h"
#include "log_capture.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using engine::Log;
using engine::Resources;
using engine::Texture;
namespace fs = std::filesystem;

// Reads the file as the "picture" and counts the files it was asked for; files whose text is
// "broken" do not decode.
class CountingImageLoader : public engine::ImageLoader {
  public:
    // The path is recorded before the file is read, so failed attempts are counted too. The width
    // is the number of bytes, which lets a test recognise the file: "35" gives a width of 2.
    std::shared_ptr<Texture> loadFile(const std::string& filePath) override {
        loadedFiles.push_back(filePath);
        std::string bytes = TempFolder::readFile(filePath);
        if (bytes == "broken") {
            return nullptr;
        }
        auto texture = std::make_shared<Texture>();
        texture->width = static_cast<int>(bytes.size());
        texture->debugName = filePath;
        return texture;
    }
    std::shared_ptr<Texture> decode(std::span<const uint8_t>, const std::string&) override {
        return nullptr;
    }
    std::vector<std::string> loadedFiles;
};

// The members depend on their order: the capture needs the log, and the resources need the log,
// the loader and the folder. SetUp runs after they are constructed, so Resources is created before
// its files exist and has to look on disk when asked.
class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.write("resources/Scripts/translations.json", "[\"json\"]");
        folder.write("resources/Scripts/translations.txt", "txt");
        folder.write("resources/Scripts/notes.txt", "only txt");
        folder.write("resources/txt_noticeEn.txt", "notice");
        folder.write("resources/Sprites/Theme0/DOMINO_3-5.png", "35");
        folder.write("resources/Sprites/Theme0/DOMINO_BAD.png", "broken");
        folder.write("secret.txt", "outside");
    }
    std::string root() const { return folder.file("resources"); }

    TempFolder folder;
    Log log;
    LogCapture capture{log};
    CountingImageLoader images;
    Resources resources{log, images, folder.file("resources")};
};

TEST_F(ResourcesTest, TextResourcesTryJsonThenTxt) {
    // Both a .json and a .txt file exist under this name; getting the JSON text shows that .json
    // is tried first.
    EXPECT_EQ(resources.loadText("Scripts/translations"), "[\"json\"]");
    EXPECT_EQ(resources.loadText("Scripts/notes"), "only txt");
    EXPECT_EQ(resources.loadText("txt_noticeEn"), "notice");
    // The list of extensions ends with a null pointer, which takes the place of a length.
    const char* const pngOnly[] = {".png", nullptr};
    EXPECT_EQ(resources.findFile("Sprites/Theme0/DOMINO_3-5", pngOnly),
              root() + "/Sprites/Theme0/DOMINO_3-5.png");
    EXPECT_FALSE(resources.findFile("Scripts/notes", pngOnly));
    // The failed findFile above must leave no line, so a caller can probe for a file without
    // filling the log.
    EXPECT_TRUE(capture.lines.empty());
}

TEST_F(ResourcesTest, MissingResourceIsLoggedByItsPath) {
    EXPECT_FALSE(resources.loadText("Scripts/missing"));
    EXPECT_EQ(resources.loadImage("Sprites/Theme0/DOMINO_9-9"), nullptr);
    EXPECT_EQ(capture.lines,
              (std::vector<std::string>{"Resource not found: Scripts/missing",
                                        "Resource not found: Sprites/Theme0/DOMINO_9-9"}));
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheFolderAreRefused) {
    // secret.txt really exists just outside the root, so a path that got out would find it once
    // .txt was added. A refusal here is thus more than a file that happens to be missing.
    const std::string outside = folder.file("secret");
    const char* cases[] = {"../secret",      "Scripts/../../secret",
                           "/etc/passwd",    outside.c_str(),
                           "Scripts\\notes", "Scripts//notes",
                           "./txt_noticeEn", "Scripts/./notes",
                           "Scripts/",       "",
                           "C:secret",       "txt_notice\nEn"};
    for (const char* path : cases) {
        capture.lines.clear();
        EXPECT_FALSE(Resources::isSafePath(path)) << path;
        EXPECT_FALSE(resources.loadText(path)) << path;
        // Exactly one line means that the lookup stops at the refusal and does not go on to report
        // the resource as not found.
        ASSERT_EQ(capture.lines.size(), 1u) << path;
        EXPECT_EQ(capture.lines[0], std::string("Resource path refused: ") + path);
    }
    EXPECT_TRUE(Resources::isSafePath("Sprites/Theme0/DOMINO_3-5"));
    // Two dots inside a name are harmless; only a whole segment of ".." climbs to the parent.
    EXPECT_TRUE(Resources::isSafePath("a..b/c"));
}

TEST_F(ResourcesTest, ImagesAreDecodedOnceAndCachedByPath) {
    auto first = resources.loadImage("Sprites/Theme0/DOMINO_3-5");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 2);
    // Comparing the pointers shows that the second call returns the same texture object, not an
    // equal copy.
    EXPECT_EQ(resources.loadImage("Sprites/Theme0/DOMINO_3-5"), first);
    EXPECT_EQ(images.loadedFiles,
              std::vector<std::string>{root() + "/Sprites/Theme0/DOMINO_3-5.png"});
}

TEST_F(ResourcesTest, UndecodableOrMissingImageIsLoggedOnce) {
    // The rounds stand for frames that ask for the same image again and again. Failures have to be
    // remembered like successes, or each frame would add a line and another attempt to decode.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(resources.loadImage("Sprites/Theme0/DOMINO_BAD"), nullptr);
        EXPECT_EQ(resources.loadImage("Sprites/Theme0/DOMINO_NONE"), nullptr);
    }
    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_NE(capture.lines[0].find("Sprites/Theme0/DOMINO_BAD"), std::string::npos);
    EXPECT_NE(capture.lines[0].find("not a decodable image"), std::string::npos);
    EXPECT_EQ(capture.lines[1], "Resource not found: Sprites/Theme0/DOMINO_NONE");
    // Only the broken file got as far as the loader, and only once; the missing one was given up
    // before that.
    EXPECT_EQ(images.loadedFiles.size(), 1u);
}

// Sets or clears an environment variable while it lives, then puts the old value back.
class ScopedEnv {
  public:
    // A null value clears the variable. The old value is copied into a string because setenv and
    // unsetenv may invalidate the pointer from getenv. The name is kept as a bare pointer and has
    // to outlive this object.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ResourcesLocate, FindsTheFolderNextToTheExecutableItsParentOrTheInstallPrefix) {
    // Clears any override set on the machine, which would otherwise decide the result.
    ScopedEnv noOverride("DOMINOES_RESOURCES", nullptr);
    TempFolder folder;
    folder.write("build/dominoes", "");
    folder.write("bin/dominoes", "");

    // Nothing yet; a "resources" folder without configuration does not count.
    folder.write("build/resources/readme.txt", "");
    EXPECT_FALSE(Resources::locate(folder.file("build/dominoes")));

    // From bin/dominoes this is ../share/dominoes/resources, the layout of an installed program.
    folder.write("share/dominoes/resources/config/platform.json", "{}");
    EXPECT_EQ(Resources::locate(folder.file("bin/dominoes")),
              folder.file("share/dominoes/resources"));

    // The candidates are added from the least to the most preferred and the earlier ones stay, so
    // each step also proves the order: here the parent's folder beats the share folder, and below
    // the one next to the executable beats both.
    folder.write("resources/config/platform.json", "{}");
    EXPECT_EQ(Resources::locate(folder.file("build/dominoes")), folder.file("resources"));

    folder.write("build/resources/config/platform.json", "{}");
    EXPECT_EQ(Resources::locate(folder.file("build/dominoes")), folder.file("build/resources"));
}

TEST(ResourcesLocate, EnvironmentVariableWinsWhenItNamesAFolder) {
    TempFolder folder;
    folder.write("elsewhere/config/platform.json", "{}");
    folder.write("bin/resources/config/platform.json", "{}");
    {
        ScopedEnv env("DOMINOES_RESOURCES", folder.file("elsewhere").c_str());
        EXPECT_EQ(Resources::locate(folder.file("bin/dominoes")), folder.file("elsewhere"));
    }
    {
        ScopedEnv env("DOMINOES_RESOURCES", folder.file("missing").c_str());
        // bin/resources would qualify, yet nothing is returned: a variable that names a missing
        // folder is not skipped in favour of the usual search.
        EXPECT_FALSE(Resources::locate(folder.file("bin/dominoes")));
    }
}

} // namespace
