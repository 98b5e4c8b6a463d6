#include "engine/sdl/sdl_image_loader.h"

#include "engine/image_header.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>

namespace engine::sdl {

namespace {

// Takes ownership of `decoded` (may be nullptr) and returns its RGBA copy in a texture.
std::shared_ptr<Texture> wrapSurface(SDL_Surface* decoded, const std::string& name) {
    if (decoded == nullptr) {
        return nullptr;
    }
    if (decoded->w <= 0 || decoded->h <= 0 || decoded->w > SdlImageLoader::kMaxSide ||
        decoded->h > SdlImageLoader::kMaxSide) {
        SDL_FreeSurface(decoded);
        return nullptr;
    }
    // PNGs with an alpha channel already decode as RGBA: a copy would only cost start-up time.
    SDL_Surface* rgba = decoded;
    if (decoded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(decoded);
    }
    if (rgba == nullptr) {
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->width = rgba->w;
    texture->height = rgba->h;
    texture->backend =
        std::shared_ptr<void>(rgba, [](void* s) { SDL_FreeSurface(static_cast<SDL_Surface*>(s)); });
    texture->debugName = name;
    return texture;
}

} // namespace

SdlImageLoader::SdlImageLoader() {
    int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
    initialised_ = (IMG_Init(wanted) & wanted) != 0;
}

SdlImageLoader::~SdlImageLoader() {
    if (initialised_) {
        IMG_Quit();
    }
}

std::shared_ptr<Texture> SdlImageLoader::loadFile(const std::string& filePath) {
    return wrapSurface(files_.load(filePath), filePath);
}

std::shared_ptr<Texture> SdlImageLoader::decode(std::span<const uint8_t> bytes,
                                                const std::string& name) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        return nullptr;
    }
    // The size is checked before decoding: a small download can unpack into gigabytes.
    auto header = readImageHeader(bytes);
    if (!header || header->width > kMaxSide || header->height > kMaxSide) {
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) {
        return nullptr;
    }
    const char* type = header->format == ImageFormat::Png ? "PNG" : "JPG";
    return wrapSurface(IMG_LoadTyped_RW(stream, 1, type), name);
}

SDL_Surface* SdlImageLoader::surfaceOf(const Texture& texture) {
    return static_cast<SDL_Surface*>(texture.backend.get());
}

} // namespace engine::sdl
