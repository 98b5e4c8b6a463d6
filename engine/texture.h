#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

// A decoded picture. The back end keeps its own data (pixels, GPU texture) in `backend`.
struct Texture {
    int width = 0;
    int height = 0;
    std::shared_ptr<void> backend;
    std::string debugName;
};

// Decodes images. The SDL back end implements it; decoding never needs a window.
class ImageLoader {
  public:
    virtual ~ImageLoader() = default;
    // nullptr when the file is missing or not a decodable image.
    virtual std::shared_ptr<Texture> loadFile(const std::string& filePath) = 0;
    // nullptr when the bytes are not a decodable image.
    virtual std::shared_ptr<Texture> decode(std::span<const uint8_t> bytes,
                                            const std::string& name) = 0;
};

} // namespace engine
