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
class Resources {
  public:
    Resources(Log& log, ImageLoader& images, std::string rootFolder);
    const std::string& root() const { return root_; }
    // The file for a resource path, trying the extensions in order; nullopt when none exists.
    std::optional<std::string> findFile(const std::string& path, const char* const* extensions) const;
    // A text resource (.json, .txt); nullopt with a log line naming it when missing.
    std::optional<std::string> loadText(const std::string& path) const;
    // An image resource (.png); nullptr with a log line naming it when missing or undecodable.
    // Loaded images are cached by path.
    std::shared_ptr<Texture> loadImage(const std::string& path);

    // Finds the resources folder: next to the executable, its parent, or the install prefix.
    static std::optional<std::string> locate(const std::string& executablePath);

  private:
    Log& log_;
    ImageLoader& images_;
    std::string root_;
    struct Cache;
    std::shared_ptr<Cache> cache_;
};

} // namespace engine
