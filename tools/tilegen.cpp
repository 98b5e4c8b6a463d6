// Draws the domino tile images (28 fronts and the back) from code and writes them as PNGs.
// Usage: tilegen [OUTPUT_FOLDER]   (default: resources/Sprites/Theme0)
//
// Every pixel is the average of a grid of sub-samples, so the rounded corners, pips and lines
// come out anti-aliased without any drawing library.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// The board shows a tile at about 60x120 canvas units; twice that stays crisp on large windows.
constexpr int kWidth = 120;
constexpr int kHeight = 240;
constexpr int kSubSamples = 4; // per axis
constexpr float kCornerRadius = 14.0f;
constexpr float kBorder = 3.0f;
constexpr float kPipRadius = 10.5f;
constexpr float kPipSpacing = 30.0f; // from the centre of a half to an outer pip

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

constexpr Rgba rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

const Rgba kTransparent{};
const Rgba kOutline = rgb(38, 34, 30);
const Rgba kIvory = rgb(250, 245, 228);
const Rgba kIvoryShade = rgb(232, 224, 200);
const Rgba kPip = rgb(24, 22, 20);
const Rgba kDivider = rgb(70, 62, 54);
const Rgba kBackRed = rgb(128, 18, 30);
const Rgba kBackLattice = rgb(176, 58, 62);
const Rgba kGold = rgb(222, 184, 92);

// Signed distance to a rounded rectangle centred at (cx, cy); negative inside.
float roundedRectDistance(float x, float y, float cx, float cy, float halfW, float halfH,
                          float radius) {
    float qx = std::fabs(x - cx) - (halfW - radius);
    float qy = std::fabs(y - cy) - (halfH - radius);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float tileDistance(float x, float y, float inset) {
    return roundedRectDistance(x, y, kWidth / 2.0f, kHeight / 2.0f, kWidth / 2.0f - inset,
                               kHeight / 2.0f - inset, kCornerRadius - inset);
}

// Pip centres of one half, relative to the half's centre, in the classic layout (y down).
std::vector<std::array<float, 2>> pipOffsets(int pips) {
    const float d = kPipSpacing;
    switch (pips) {
    case 1:
        return {{0, 0}};
    case 2:
        return {{d, -d}, {-d, d}};
    case 3:
        return {{d, -d}, {0, 0}, {-d, d}};
    case 4:
        return {{-d, -d}, {d, -d}, {-d, d}, {d, d}};
    case 5:
        return {{-d, -d}, {d, -d}, {0, 0}, {-d, d}, {d, d}};
    case 6:
        return {{-d, -d}, {d, -d}, {-d, 0}, {d, 0}, {-d, d}, {d, d}};
    default:
        return {};
    }
}

bool onPip(float x, float y, int pips, float halfCentreY) {
    for (const auto& offset : pipOffsets(pips)) {
        float dx = x - (kWidth / 2.0f + offset[0]);
        float dy = y - (halfCentreY + offset[1]);
        if (dx * dx + dy * dy <= kPipRadius * kPipRadius) {
            return true;
        }
    }
    return false;
}

// The ivory face darkens slightly towards its edge, like a bevel.
Rgba ivoryAt(float x, float y) {
    float depth = -tileDistance(x, y, kBorder);
    float t = std::clamp(depth / 8.0f, 0.0f, 1.0f);
    return {kIvoryShade.r + (kIvory.r - kIvoryShade.r) * t,
            kIvoryShade.g + (kIvory.g - kIvoryShade.g) * t,
            kIvoryShade.b + (kIvory.b - kIvoryShade.b) * t, 1.0f};
}

Rgba frontSample(float x, float y, int upper, int lower) {
    if (tileDistance(x, y, 0.0f) > 0.0f) {
        return kTransparent;
    }
    if (tileDistance(x, y, kBorder) > 0.0f) {
        return kOutline;
    }
    const float middle = kHeight / 2.0f;
    if (std::fabs(y - middle) <= 1.5f && x >= 12.0f && x <= kWidth - 12.0f) {
        return kDivider;
    }
    float half = kHeight / 4.0f;
    if (onPip(x, y, upper, half) || onPip(x, y, lower, middle + half)) {
        return kPip;
    }
    return ivoryAt(x, y);
}

bool nearLine(float value, float spacing, float halfThickness) {
    float m = std::fmod(value, spacing);
    if (m < 0) {
        m += spacing;
    }
    return m <= halfThickness || spacing - m <= halfThickness;
}

Rgba backSample(float x, float y) {
    if (tileDistance(x, y, 0.0f) > 0.0f) {
        return kTransparent;
    }
    if (tileDistance(x, y, kBorder) > 0.0f) {
        return kOutline;
    }
    // A thin gold frame inside the edge.
    float frame = tileDistance(x, y, 10.0f);
    if (std::fabs(frame) <= 1.2f) {
        return kGold;
    }
    // The centred emblem: a gold ring around a gold diamond.
    float cx = kWidth / 2.0f, cy = kHeight / 2.0f;
    float ring = std::hypot(x - cx, y - cy);
    if (std::fabs(ring - 26.0f) <= 2.5f) {
        return kGold;
    }
    if (std::fabs(x - cx) / 14.0f + std::fabs(y - cy) / 20.0f <= 1.0f) {
        return kGold;
    }
    if (ring < 29.0f) {
        return kBackRed;
    }
    if (frame < 0.0f && (nearLine(x + y, 20.0f, 1.3f) || nearLine(x - y, 20.0f, 1.3f))) {
        return kBackLattice;
    }
    return kBackRed;
}

using Shader = std::function<Rgba(float, float)>;

// Renders a shader into a new RGBA surface, averaging premultiplied sub-samples.
SDL_Surface* render(const Shader& shader) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return nullptr;
    }
    auto* rows = static_cast<uint8_t*>(surface->pixels);
    const float step = 1.0f / kSubSamples;
    for (int py = 0; py < kHeight; ++py) {
        uint8_t* row = rows + py * surface->pitch;
        for (int px = 0; px < kWidth; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSubSamples; ++sy) {
                for (int sx = 0; sx < kSubSamples; ++sx) {
                    Rgba c = shader(px + (sx + 0.5f) * step, py + (sy + 0.5f) * step);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            const float n = kSubSamples * kSubSamples;
            auto toByte = [](float v) {
                return static_cast<uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f));
            };
            uint8_t* out = row + px * 4;
            out[0] = a > 0 ? toByte(r / a) : 0;
            out[1] = a > 0 ? toByte(g / a) : 0;
            out[2] = a > 0 ? toByte(b / a) : 0;
            out[3] = toByte(a / n);
        }
    }
    return surface;
}

bool writePng(const Shader& shader, const std::string& path) {
    SDL_Surface* surface = render(shader);
    if (surface == nullptr) {
        std::fprintf(stderr, "tilegen: cannot create a surface: %s\n", SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) {
        std::fprintf(stderr, "tilegen: cannot write %s: %s\n", path.c_str(), SDL_GetError());
    }
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : "resources/Sprites/Theme0";
    if (argc > 2 || folder == "--help" || folder == "-h") {
        std::fprintf(stderr, "usage: tilegen [OUTPUT_FOLDER]\n");
        return 2;
    }
    int written = 0;
    for (int upper = 0; upper <= 6; ++upper) {
        for (int lower = upper; lower <= 6; ++lower) {
            std::string path =
                folder + "/DOMINO_" + std::to_string(upper) + "-" + std::to_string(lower) + ".png";
            auto shader = [upper, lower](float x, float y) {
                return frontSample(x, y, upper, lower);
            };
            if (!writePng(shader, path)) {
                return 1;
            }
            ++written;
        }
    }
    if (!writePng(backSample, folder + "/DOMINO_BACK.png")) {
        return 1;
    }
    ++written;
    std::printf("tilegen: wrote %d images (%dx%d) to %s\n", written, kWidth, kHeight,
                folder.c_str());
    return 0;
}
