#pragma once

#include "engine/sdl/image_prefetch.h"
#include "engine/texture.h"

struct SDL_Surface;

namespace engine::sdl {

// Decodes images with SDL_image into RGBA surfaces kept in Texture::backend. Needs no window.
class SdlImageLoader : public ImageLoader {
  public:
    // Larger pictures are refused: nothing in the game is that big, and a hostile file must not
    // make us allocate gigabytes.
    static constexpr int kMaxSide = 4096;

    SdlImageLoader();
    ~SdlImageLoader() override;
    SdlImageLoader(const SdlImageLoader&) = delete;
    SdlImageLoader& operator=(const SdlImageLoader&) = delete;

    std::shared_ptr<Texture> loadFile(const std::string& filePath) override;
    std::shared_ptr<Texture> decode(std::span<const uint8_t> bytes,
                                    const std::string& name) override;

    // The RGBA surface behind a texture made by this loader, or nullptr.
    static SDL_Surface* surfaceOf(const Texture& texture);

  private:
    bool initialised_ = false;
    ImagePrefetch files_;
};

} // namespace engine::sdl
