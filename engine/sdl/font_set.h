#pragma once

#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

// The bundled regular and bold fonts, opened once per pixel size.
class FontSet {
  public:
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 400;

    // `fontFolder` holds DejaVuSans.ttf and DejaVuSans-Bold.ttf.
    explicit FontSet(std::string fontFolder);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // Whether the font files can be opened at all; the error names the file.
    bool valid(std::string& error);
    // nullptr when the file cannot be opened. Sizes are clamped to the supported range.
    TTF_Font* get(int pixelSize, bool bold);

  private:
    std::string pathFor(bool bold) const;
    std::string folder_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

} // namespace engine::sdl
