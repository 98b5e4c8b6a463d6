#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/texture.h"
#include "engine/ui/color.h"

#include <memory>
#include <string>

namespace engine {

// A picture (or part of one) with its pivot, as put on an image.
struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect source; // in pixels; width 0 means the whole texture
    Vec2 pivot{0.5f, 0.5f};
};

// An image: draws a sprite (or a plain colour when it has none) over its element's rectangle.
class Image : public Component {
  public:
    const Sprite& sprite() const { return sprite_; }
    void setSprite(Sprite sprite);
    Color color() const { return color_; }
    void setColor(Color color);
    // Rounded corners, in canvas units, for panels and buttons; 0 for plain rectangles.
    float cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(float radius);
    bool raycastTarget = true;

  private:
    Sprite sprite_;
    Color color_{};
    float cornerRadius_ = 0.0f;
};

enum class TextAlign { Left, Center, Right };

// A text label: UTF-8 text inside its element's rectangle, wrapped at the rectangle's width,
// centred vertically.
class Label : public Component {
  public:
    const std::string& text() const { return text_; }
    void setText(std::string text);
    int fontSize() const { return fontSize_; }
    void setFontSize(int size);
    Color color() const { return color_; }
    void setColor(Color color);
    TextAlign align() const { return align_; }
    void setAlign(TextAlign align);
    bool bold() const { return bold_; }
    void setBold(bool bold);
    bool raycastTarget = false;

  private:
    std::string text_;
    int fontSize_ = 28;
    Color color_{20, 20, 20, 255};
    TextAlign align_ = TextAlign::Center;
    bool bold_ = false;
};

} // namespace engine
