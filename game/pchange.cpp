/*
 * Puts a seat's name into the banner's label, switches the banner on and off, and notes the frame
 * of the last press for a query made in that same frame.
 */
#include "game/pchange.h"

#include "engine/element.h"
#include "engine/engine.h"
#include "engine/ui/graphic.h"
#include "game/player.h"

void Pchange::_Transition(const Player& player) {
    if (changeText == nullptr) {
        return;
    }
    // The first call saves the label's text as the template. Later calls restore it, because the
    // label then shows the previous name instead of the marker.
    if (text.has_value()) {
        changeText->setText(*text);
    } else {
        text = changeText->text();
    }
    const std::string marker = "$p";
    std::string shown = changeText->text();
    // Scanning on after each inserted name, so a name that holds "$p" stays as it is.
    for (size_t at = shown.find(marker); at != std::string::npos;
         at = shown.find(marker, at + player.playerName.size())) {
        shown.replace(at, marker.size(), player.playerName);
    }
    changeText->setText(shown);
}

void Pchange::_setActive(bool value) {
    element().setActive(value);
}

bool Pchange::Activ() const {
    return element().activeSelf();
}

void Pchange::onPointerDown(engine::Vec2) {
    tappedFrame_ = engine().frameCount();
}

bool Pchange::tappedThisFrame() const {
    // Zero stands for no press so far.
    return tappedFrame_ != 0 && tappedFrame_ == engine().frameCount();
}
