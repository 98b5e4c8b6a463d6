/*
 * Turns the two sliders of the set-up pop-up into seats on the board and starts the game. Slider
 * changes arrive in PlayerNumberChange() and AiNumberChange(), which keep the computer count below
 * the seat count and refresh the number labels. SetGame() then fits the board's player list to the
 * sliders, marks the computer seats and hands over to GameManager::Play().
 */
#include "shell/pop_up_play.h"

#include "engine/services.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "game/game_board.h"
#include "game/player.h"
#include "shell/game_manager.h"

#include <charconv>
#include <cmath>

std::string PopUpPlay::formatNumber(float value) {
    char buffer[32];
    // Gives the shortest form, such as "3" for 3.0. No terminating zero is written, so the end
    // comes from result.ptr.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void PopUpPlay::UpdateText() {
    if (pNbText != nullptr && pNb != nullptr) {
        pNbText->setText(formatNumber(pNb->value()));
    }
    if (aiNbText != nullptr && aiNb != nullptr) {
        aiNbText->setText(formatNumber(aiNb->value()));
    }
}

void PopUpPlay::PlayerNumberChange(float value) {
    if (aiNb == nullptr) {
        return;
    }
    // Read before the maximum changes, for the comparison below. Going from 2 seats to 4 with 1
    // computer, the old maximum 1 equals the value, so the count moves to 3.
    float previousMax = aiNb->maxValue();
    aiNb->setMaxValue(value - 1.0f);
    // A computer count that stood at its maximum follows the maximum up.
    if (aiNb->value() == std::trunc(previousMax)) {
        aiNb->setValue(value - 1.0f);
    }
    UpdateText();
}

void PopUpPlay::AiNumberChange(float) {
    UpdateText();
}

void PopUpPlay::SetGame() {
    if (gB == nullptr || pNb == nullptr || aiNb == nullptr) {
        services().log.error("Set-up pop-up: no board or sliders in the scene");
        return;
    }
    float seats = pNb->value();
    gB->StartNum = seats > 2.0f ? 7 : 10;

    auto count = static_cast<float>(gB->players.size());
    if (seats < count) {
        // The board takes the seat's tiles back and passes on its bottom place.
        auto toRemove = static_cast<int>(std::ceil(count - seats));
        for (int i = 0; i < toRemove; ++i) {
            gB->RemoveLastPlayer();
        }
    } else if (seats > count) {
        int toAdd = static_cast<int>(seats) - static_cast<int>(count);
        for (int i = 0; i < toAdd; ++i) {
            gB->AddPlayer();
        }
    }

    // Clears the marks of the previous game, since the loop below only ever sets them.
    for (Player* seat : gB->players) {
        seat->isAi = false;
    }
    int n = static_cast<int>(gB->players.size());
    auto k = static_cast<int>(aiNb->value());
    for (int i = 0; i < n; ++i) {
        // The last k seats go to the computer: with n = 4 and k = 1 only i = 3 passes.
        if (i > n - k - 1) {
            gB->players[static_cast<size_t>(i)]->isAi = true;
        }
    }

    if (GameManager::instance != nullptr) {
        GameManager::instance->Play();
    }
}
