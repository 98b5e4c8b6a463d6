// The floor for the game's start-up and memory: opens the window the game opens (same size,
// flags, renderer and hints), clears it to the table colour, presents that one frame, and
// prints the monotonic time at which the present returned ("first_present_ns N").
//
// tools/bench.sh builds it against SDL2 alone (the CMake build also links the game's
// libraries into every bench program, which a bare program must not carry).
//
// Usage: bare_sdl [--window WxH]   (default 1920x1080)

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

unsigned long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<unsigned long long>(now.tv_sec) * 1000000000ull +
           static_cast<unsigned long long>(now.tv_nsec);
}

bool envIs(const char* name, const char* value) {
    const char* set = std::getenv(name);
    return set != nullptr && std::strcmp(set, value) == 0;
}

} // namespace

int main(int argc, char** argv) {
    int width = 1920, height = 1080;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0 &&
            std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2) {
            std::fprintf(stderr, "bare_sdl: --window takes WIDTHxHEIGHT\n");
            return 2;
        }
    }
    if (envIs("SDL_RENDER_DRIVER", "software")) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_sdl: cannot start SDL video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("Dominoes", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        std::fprintf(stderr, "bare_sdl: cannot open the window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        std::fprintf(stderr, "bare_sdl: cannot create a renderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_PumpEvents();
    SDL_SetRenderDrawColor(renderer, 18, 84, 52, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::printf("first_present_ns %llu\n", monotonicNs());
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
