#pragma once

#include <memory>
#include <optional>
#include <string>

namespace engine {

class ImageLoader;
class Log;
struct Texture;

// Resources by path under the resources folder: "Sprites/Theme0/DOMINO_3-5" finds
// resources/Sprites/Theme0/DOMINO_3-5.png; "Scripts/translations" finds .json or .txt.
// Paths that could leave the folder (absolute, "..", backslashes, empty segments) are refused.
class Resources {
  public:
    Resources(Log& log, ImageLoader& images, std::string rootFolder);
    const std::string& root() const { return root_; }
    // The file for a resource path, trying the extensions (a nullptr-terminated list, ".png")
    // in order; nullopt when none exists or the path is refused.
    std::optional<std::string> findFile(const std::string& path,
                                        const char* const* extensions) const;
    // A text resource (.json, .txt); nullopt with a log line naming it when missing.
    std::optional<std::string> loadText(const std::string& path) const;
    // An image resource (.png); nullptr with a log line naming it when missing or undecodable.
    // Loaded images are cached by path, and so are failures (logged once).
    std::shared_ptr<Texture> loadImage(const std::string& path);

    // True for a relative path of plain segments that stays inside the folder.
    static bool isSafePath(const std::string& path);

    // Finds the resources folder: $DOMINOES_RESOURCES when set (nullopt when that is not a
    // folder), otherwise "resources" next to the executable, next to its folder, or
    // <prefix>/share/dominoes/resources for an executable in <prefix>/bin. A candidate must
    // hold a "config" folder.
    static std::optional<std::string> locate(const std::string& executablePath);

  private:
    std::optional<std::string> findLogged(const std::string& path,
                                          const char* const* extensions) const;

    Log& log_;
    ImageLoader& images_;
    std::string root_;
    struct Cache;
    std::shared_ptr<Cache> cache_;
};

} // namespace engine
