#pragma once

#include "engine/texture.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

// One SDL_Texture per engine::Texture, made on first use. Entries are keyed by the texture's
// address and keep a weak reference, so a freed texture whose address is reused is not
// mistaken for the old one.
class TextureCache {
  public:
    explicit TextureCache(SDL_Renderer& renderer) : renderer_(&renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // nullptr when the texture has no decoded pixels.
    SDL_Texture* get(const std::shared_ptr<Texture>& texture);
    // Frees the GPU copies of textures that no longer exist.
    void dropExpired();
    size_t size() const { return entries_.size(); }
    // Memory of the GPU copies and of the decoded pictures they come from, each picture once
    // over every cache that shares `counted`.
    size_t bytesHeld(std::unordered_set<const Texture*>& counted) const;

  private:
    struct Entry {
        std::weak_ptr<Texture> source;
        SDL_Texture* texture = nullptr;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<const Texture*, Entry> entries_;
};

} // namespace engine::sdl
