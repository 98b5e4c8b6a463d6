#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

struct SDL_Surface;

namespace engine::sdl {

// Decodes the other pictures of a folder ahead, on several threads, the first time one of them
// is asked for: the tile faces are asked for one after the other while the scene loads, and
// decoding them one by one was a tenth of the game's start-up. Everything is decoded and
// joined before the call returns; nothing runs between frames. Only shipped resources go
// through here (downloaded pictures are decoded from memory, after a size check).
class ImagePrefetch {
  public:
    // At most this many pictures, and this many bytes of files, are decoded ahead per folder.
    static constexpr size_t kMaxFiles = 64;
    static constexpr size_t kMaxFolderBytes = 4u << 20;

    ImagePrefetch() = default;
    ~ImagePrefetch();
    ImagePrefetch(const ImagePrefetch&) = delete;
    ImagePrefetch& operator=(const ImagePrefetch&) = delete;

    // The decoded picture at `path` (nullptr when it does not decode), decoding its folder's
    // pictures of the same kind on the way; the caller owns the surface.
    SDL_Surface* load(const std::string& path);
    // Pictures decoded ahead and not asked for yet.
    size_t waiting() const { return decoded_.size(); }

  private:
    void decodeFolder(const std::string& path);

    std::unordered_set<std::string> folders_;
    std::unordered_map<std::string, SDL_Surface*> decoded_;
};

} // namespace engine::sdl
