/*
 * Keeps integer settings in a map and writes changes through to a JSON file. Construction and
 * reload fill the map by way of readFile and parse; if either fails, setAside renames the file
 * away or, failing that, blocks later saves. setInt and deleteKey change the map first and then
 * save, which rewrites the whole file through a temporary one. A failed save is logged, not
 * reported to the caller, and the map keeps the new value.
 */
#include "engine/settings.h"

#include "engine/json_util.h"
#include "engine/log.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace engine {

namespace {

std::string errnoText() {
    return std::strerror(errno);
}

// A bare file name has no parent, so "settings.json" gives ".", which can be opened as a folder.
std::string folderOf(const std::string& path) {
    auto parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// write may take only part of the text, so the loop resumes at the first unwritten byte: if 4 of
// 10 bytes were taken, the next call offers 6.
bool writeAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

// Reads the whole file; nullopt with the reason when it cannot be read.
std::optional<std::string> readFile(const std::string& path, std::string& problem) {
    std::error_code ec;
    // Tested first, as opening a folder as a stream can succeed on Linux, with only the reading
    // failing.
    if (std::filesystem::is_directory(path, ec)) {
        problem = "it is a folder";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "it cannot be read (" + errnoText() + ")";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        problem = "it cannot be read";
        return std::nullopt;
    }
    return text.str();
}

} // namespace

Settings::Settings(Log& log, std::string filePath) : log_(log), path_(std::move(filePath)) {
    load();
}

int Settings::getInt(const std::string& key, int defaultValue) const {
    auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

bool Settings::hasKey(const std::string& key) const {
    return values_.contains(key);
}

// Saves even when the value is unchanged, and waits for the fsync, so frequent calls are costly.
void Settings::setInt(const std::string& key, int value) {
    values_[key] = value;
    save();
}

void Settings::deleteKey(const std::string& key) {
    if (values_.erase(key) > 0) {
        save();
    }
}

// Clearing both flags gives a file that could not be moved aside another try and lets a failed
// save be logged again.
void Settings::reload() {
    values_.clear();
    fileUntouchable_ = false;
    saveFailedLogged_ = false;
    load();
}

// One bad entry refuses the whole text, so load never takes over half a file.
std::optional<std::map<std::string, int>> Settings::parse(const std::string& text,
                                                          std::string* error) {
    auto fail = [error](std::string why) {
        if (error) {
            *error = std::move(why);
        }
        return std::nullopt;
    };
    std::string parseError;
    auto document = parseJsonLimited(text, 4, &parseError);
    if (!document) {
        return fail("it is not JSON: " + parseError);
    }
    if (!document->is_object()) {
        return fail("it is not a JSON object");
    }
    std::map<std::string, int> values;
    for (const auto& [key, value] : document->items()) {
        // nlohmann parses non-negative integers as unsigned and negative ones as signed, so each
        // kind is compared in its own type. -5 passes, 3000000000 exceeds INT_MAX and is refused,
        // and 1.0 is refused as a floating-point number.
        bool fitsInt = (value.is_number_unsigned() && value.get<uint64_t>() <= INT_MAX) ||
                       (value.is_number_integer() && !value.is_number_unsigned() &&
                        value.get<int64_t>() >= INT_MIN && value.get<int64_t>() <= INT_MAX);
        if (!fitsInt) {
            return fail("the value of \"" + key + "\" is not a 32-bit integer");
        }
        values[key] = value.get<int>();
    }
    return values;
}

std::string Settings::format(const std::map<std::string, int>& values) {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        document[key] = value;
    }
    return document.dump(2) + "\n";
}

void Settings::load() {
    if (path_.empty()) {
        return;
    }
    std::error_code ec;
    // symlink_status does not follow links, so a link to a missing target is set aside instead of
    // passing for a first launch.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path_, ec))) {
        return; // first launch
    }
    std::string problem;
    auto text = readFile(path_, problem);
    if (!text) {
        setAside(problem);
        return;
    }
    auto parsed = parse(*text, &problem);
    if (!parsed) {
        setAside(problem);
        return;
    }
    values_ = std::move(*parsed);
}

void Settings::setAside(const std::string& problem) {
    std::string corruptPath = path_ + ".corrupt";
    // rename replaces an earlier .corrupt file, so only the latest one is kept.
    if (std::rename(path_.c_str(), corruptPath.c_str()) == 0) {
        log_.error("Settings file " + path_ + " is unusable (" + problem + "); moved it to " +
                   corruptPath + " and using defaults");
        return;
    }
    fileUntouchable_ = true;
    log_.error("Settings file " + path_ + " is unusable (" + problem +
               ") and could not be moved aside (" + errnoText() +
               "); using defaults, kept in memory only");
}

void Settings::save() {
    if (path_.empty() || fileUntouchable_) {
        return;
    }
    std::string failure = writeFile(format(values_));
    if (failure.empty()) {
        // Failures in a row are logged once; a failure after a good save is logged again.
        saveFailedLogged_ = false;
        return;
    }
    if (!saveFailedLogged_) {
        saveFailedLogged_ = true;
        log_.error("Settings cannot be saved to " + path_ + " (" + failure +
                   "); keeping them in memory");
    }
}

std::string Settings::writeFile(const std::string& text) const {
    // A unique temporary name in the same folder: rename() is only atomic within a file system.
    std::string tempPath = path_ + ".tmp.XXXXXX";
    // mkostemp replaces the X's in place, so tempPath holds the real name from here on.
    int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
    if (fd < 0) {
        return "cannot create a file in " + folderOf(path_) + ": " + errnoText();
    }
    std::string failure;
    if (!writeAll(fd, text)) {
        failure = "write failed: " + errnoText();
    } else if (::fsync(fd) != 0) {
        failure = "fsync failed: " + errnoText();
    }
    // Closed even after a failure, keeping the first reason found.
    if (::close(fd) != 0 && failure.empty()) {
        failure = "close failed: " + errnoText();
    }
    // Only a fully written and synced file may take the real name; renaming earlier could leave a
    // truncated one after a crash.
    if (failure.empty() && std::rename(tempPath.c_str(), path_.c_str()) != 0) {
        failure = "rename failed: " + errnoText();
    }
    if (!failure.empty()) {
        ::unlink(tempPath.c_str());
        return failure;
    }
    // The rename itself must reach the disk, or a power cut could bring the old file back.
    int folder = ::open(folderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so failing to open or sync the folder is not reported.
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return "";
}

} // namespace engine
