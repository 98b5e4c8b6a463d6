/*
 * Setters for images and labels store the new value and tell the engine that drawing has changed.
 * Image::setColor and Label::setText compare first, so repeating a value requests nothing; the
 * other setters mark a change on each call.
 */
#include "engine/ui/graphic.h"

#include "engine/element.h"
#include "engine/engine.h"

namespace engine {

void Image::setSprite(Sprite sprite) {
    sprite_ = std::move(sprite);
    engine().markDrawChanged();
}

void Image::setColor(Color color) {
    // A button waking with its default white tint over a default white image stops here.
    if (!(color_ == color)) {
        color_ = color;
        engine().markDrawChanged();
    }
}

void Image::setCornerRadius(float radius) {
    cornerRadius_ = radius;
    engine().markDrawChanged();
}

void Label::setText(std::string text) {
    if (text_ != text) {
        text_ = std::move(text);
        engine().markDrawChanged();
    }
}

void Label::setFontSize(int size) {
    fontSize_ = size;
    engine().markDrawChanged();
}

void Label::setColor(Color color) {
    color_ = color;
    engine().markDrawChanged();
}

void Label::setAlign(TextAlign align) {
    align_ = align;
    engine().markDrawChanged();
}

void Label::setBold(bool bold) {
    bold_ = bold;
    engine().markDrawChanged();
}

} // namespace engine
