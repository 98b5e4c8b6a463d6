/*
 * Turns resource paths without extensions into files under one root folder and loads them as text
 * or images. A request is first checked as plain text, then tried with each allowed extension, and
 * failures are logged with the path that was asked for. Images go through a cache that also
 * remembers failures, while text is read from disk on every call. Finding the root is a separate
 * static step, done before an object exists.
 */
#include "engine/resources.h"

#include "engine/log.h"
#include "engine/texture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

struct Resources::Cache {
    std::map<std::string, std::shared_ptr<Texture>> images;
};

namespace {

constexpr const char* kTextExtensions[] = {".json", ".txt", nullptr};
constexpr const char* kImageExtensions[] = {".png", nullptr};

bool isRegularFile(const fs::path& file) {
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing.
    return fs::is_regular_file(file, ec);
}

bool isFolder(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(folder, ec);
}

bool isResourcesFolder(const fs::path& folder) {
    return isFolder(folder / "config");
}

} // namespace

Resources::Resources(Log& log, ImageLoader& images, std::string rootFolder)
    : log_(log), images_(images), root_(std::move(rootFolder)), cache_(std::make_shared<Cache>()) {}

bool Resources::isSafePath(const std::string& path) {
    // The leading slash matters because joining an absolute path to the root with fs::path would
    // replace the root.
    if (path.empty() || path.front() == '/' || path.back() == '/') {
        return false;
    }
    for (unsigned char c : path) {
        if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') {
            return false;
        }
    }
    size_t start = 0;
    // Segments are cut at each slash: "a//b" gives "a", then an empty one at index 2, and is
    // refused. For the last segment end is path.size(), so start moves past it and the loop ends.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        std::string_view segment(path.data() + start, end - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::optional<std::string> Resources::findFile(const std::string& path,
                                               const char* const* extensions) const {
    if (!isSafePath(path)) {
        return std::nullopt;
    }
    for (const char* const* extension = extensions; extension && *extension; ++extension) {
        // The extension is appended, not substituted, so "a.b" is looked up as "a.b.png".
        fs::path file = fs::path(root_) / (path + *extension);
        if (isRegularFile(file)) {
            return file.string();
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::findLogged(const std::string& path,
                                                 const char* const* extensions) const {
    // findFile makes the same check, but its nullopt would not tell a refused path from a missing
    // file, and the two are logged differently.
    if (!isSafePath(path)) {
        log_.error("Resource path refused: " + path);
        return std::nullopt;
    }
    auto file = findFile(path, extensions);
    if (!file) {
        log_.error("Resource not found: " + path);
    }
    return file;
}

std::optional<std::string> Resources::loadText(const std::string& path) const {
    auto file = findLogged(path, kTextExtensions);
    if (!file) {
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file marks only the output stream as failed, so testing the input lets it load as
    // an empty string.
    if (!in) {
        log_.error("Resource " + path + " cannot be read: " + *file);
        return std::nullopt;
    }
    return text.str();
}

std::shared_ptr<Texture> Resources::loadImage(const std::string& path) {
    auto cached = cache_->images.find(path);
    if (cached != cache_->images.end()) {
        return cached->second;
    }
    std::shared_ptr<Texture> texture;
    if (auto file = findLogged(path, kImageExtensions)) {
        texture = images_.loadFile(*file);
        if (!texture) {
            log_.error("Resource " + path + " is not a decodable image: " + *file);
        }
    }
    // A null texture is stored too, so a file that appears after a failed load is not picked up by
    // this object.
    cache_->images.emplace(path, texture);
    return texture;
}

std::optional<std::string> Resources::locate(const std::string& executablePath) {
    if (const char* fromEnvironment = std::getenv("DOMINOES_RESOURCES");
        fromEnvironment && *fromEnvironment) {
        if (isFolder(fromEnvironment)) {
            return std::string(fromEnvironment);
        }
        // A variable that is set but wrong ends the search, with no fallback to the folders below.
        return std::nullopt;
    }
    std::error_code ec;
    fs::path executable = fs::weakly_canonical(fs::absolute(executablePath, ec), ec);
    if (ec) {
        return std::nullopt;
    }
    fs::path folder = executable.parent_path();
    // For /opt/game/bin/app these are /opt/game/bin/resources, /opt/game/resources and
    // /opt/game/share/dominoes/resources, tried in that order.
    const fs::path candidates[] = {
        folder / "resources",
        folder.parent_path() / "resources",
        folder.parent_path() / "share" / "dominoes" / "resources",
    };
    for (const auto& candidate : candidates) {
        if (isResourcesFolder(candidate)) {
            return candidate.lexically_normal().string();
        }
    }
    return std::nullopt;
}

} // namespace engine
