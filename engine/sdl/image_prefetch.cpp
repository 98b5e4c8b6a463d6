/*
 * Loads pictures by path, decoding a folder's similar files in parallel on the first request.
 * Results wait in a map until load hands them over; whatever is never asked for is freed at the
 * end. Worker threads touch only the local vectors of one call, so the members need no lock.
 */
#include "engine/sdl/image_prefetch.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

namespace engine::sdl {

namespace {

constexpr unsigned kMaxThreads = 4;

// Gives different spellings one key: "a/./b.png" and "a/b.png" match. It works on the text alone
// and doesn't follow symbolic links.
std::string keyOf(const std::filesystem::path& path) {
    return path.lexically_normal().string();
}

// One thread's part of the work: every step-th file from first. With 4 threads, share 1 takes
// files 1, 5, 9 and so on, so no two threads write the same slot.
struct Share {
    const std::vector<std::string>* files;
    std::vector<SDL_Surface*>* surfaces;
    size_t first;
    size_t step;
};

// SDL's own threads: a decoding error is kept in a per-thread buffer that only they free.
int decodeShare(void* data) {
    const Share& share = *static_cast<const Share*>(data);
    for (size_t i = share.first; i < share.files->size(); i += share.step) {
        (*share.surfaces)[i] = IMG_Load((*share.files)[i].c_str());
    }
    return 0;
}

} // namespace

ImagePrefetch::~ImagePrefetch() {
    for (auto& [path, surface] : decoded_) {
        SDL_FreeSurface(surface);
    }
}

SDL_Surface* ImagePrefetch::load(const std::string& path) {
    const std::string key = keyOf(path);
    // The folder is recorded before it is decoded, so one that is skipped as too large isn't
    // scanned again.
    if (folders_.insert(keyOf(std::filesystem::path(key).parent_path())).second) {
        decodeFolder(key);
    }
    auto found = decoded_.find(key);
    if (found == decoded_.end()) {
        return IMG_Load(path.c_str());
    }
    SDL_Surface* surface = found->second;
    // Ownership passes to the caller, so the entry must go; a second request for the same path
    // decodes the file anew.
    decoded_.erase(found);
    return surface;
}

void ImagePrefetch::decodeFolder(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path wanted(path);
    std::vector<std::string> files;
    uintmax_t bytes = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(wanted.parent_path(), error)) {
        std::error_code sizeError;
        if (!entry.is_regular_file(sizeError) || entry.path().extension() != wanted.extension()) {
            continue;
        }
        bytes += entry.file_size(sizeError);
        files.push_back(keyOf(entry.path()));
        if (files.size() > kMaxFiles || bytes > kMaxFolderBytes) {
            return; // not a folder of a few small pictures: each is decoded when asked for
        }
    }
    if (files.size() < 2) {
        return;
    }
    std::vector<SDL_Surface*> surfaces(files.size(), nullptr);
    // The thread count may be reported as 0 when unknown; the clamp makes that 1.
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kMaxThreads);
    // Filled completely before any thread starts, because workers hold pointers to its elements
    // and growth would move them.
    std::vector<Share> shares;
    for (size_t t = 0; t < threads; ++t) {
        shares.push_back({&files, &surfaces, t, threads});
    }
    std::vector<SDL_Thread*> workers;
    for (size_t t = 1; t < threads; ++t) {
        if (SDL_Thread* worker = SDL_CreateThread(decodeShare, "decode", &shares[t])) {
            workers.push_back(worker);
        } else {
            decodeShare(&shares[t]); // no thread to spare: this one does the share
        }
    }
    decodeShare(&shares[0]);
    // The workers write into local vectors, so all must finish before the results are read or the
    // function returns.
    for (SDL_Thread* worker : workers) {
        SDL_WaitThread(worker, nullptr);
    }
    for (size_t i = 0; i < files.size(); ++i) {
        // Failed decodes are stored as nullptr too, so load reports them without trying again.
        decoded_.emplace(files[i], surfaces[i]);
    }
}

} // namespace engine::sdl
