/*
 * Switches the game's screens on and off, starts rounds on the board and writes the texts into the
 * labels. awake() sets everything up: it picks the language, loads the texts, writes them to the
 * screens and restores the saved option. Other code reaches the controller through the static
 * `instance`, and PopUpPlay::SetGame() uses it to start a game. Screens and labels are plain
 * pointers that may be null; a missing one is skipped, and for the screens that get texts it is
 * also logged.
 */
#include "shell/game_manager.h"

#include "ads/advertisement.h"
#include "engine/element.h"
#include "engine/services.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle.h"
#include "game/game_board.h"
#include "shell/built_in_texts.h"
#include "shell/return_json.h"

#include <initializer_list>

GameManager* GameManager::instance = nullptr;

namespace {

void show(engine::Element* element, bool value) {
    if (element != nullptr) {
        element->setActive(value);
    }
}

// text() returns a reference, so its empty answer has to be an object that outlives the call.
const std::string kNoText;

} // namespace

GameManager::~GameManager() {
    // Another controller may have registered itself in awake() since; its pointer must not be
    // wiped here.
    if (instance == this) {
        instance = nullptr;
    }
}

// The order matters: loadTexts() needs `language`, and ChangeLangage() reads the list that
// loadTexts() fills.
void GameManager::awake() {
    instance = this;
    language = services().language.isFrench() ? "FR" : "EN";
    loadTexts();
    ChangeLangage();
    setReplayToggle();
}

void GameManager::loadTexts() {
    engine::Log& log = services().log;
    if (services().resources) {
        data = ReturnJSON::ReadingJSon(*services().resources, log, kTranslationsPath, language,
                                       "trad");
    } else {
        log.error(std::string(kTranslationsPath) + ": no resources folder");
        data.clear();
    }
    // An empty list was already reported by the loader; a short one is reported here.
    if (!data.empty() && data.size() < kTextCount) {
        log.error(std::string(kTranslationsPath) + ": \"" + language + "\" has " +
                  std::to_string(data.size()) + " entries, " + std::to_string(kTextCount) +
                  " needed; built-in English texts are used for the rest");
    }
    if (data.size() < kTextCount) {
        // Pads the list with empty strings, so the loop below can index it by number. With 60
        // loaded entries, 60 to 103 become empty and 103 then gets "Tap to continue". A longer
        // list keeps its extra entries.
        data.resize(kTextCount);
    }
    // Whatever went wrong, every text the screens show stays readable.
    for (const BuiltInText& fallback : builtInEnglishTexts()) {
        // Only empty entries are replaced, so a French list with a hole shows English just for
        // that number.
        if (data[fallback.number].empty()) {
            data[fallback.number] = std::string(fallback.text);
        }
    }
}

const std::string& GameManager::text(size_t number) const {
    return number < data.size() ? data[number] : kNoText;
}

void GameManager::setReplayToggle() {
    // Without settings or a stored value the option counts as off; only a stored 1 turns it on.
    int stored = services().settings ? services().settings->getInt("Replay", 0) : 0;
    if (popUpPlay == nullptr) {
        return;
    }
    if (auto* toggle = popUpPlay->getComponentInChildren<engine::Toggle>()) {
        toggle->setIsOn(stored == 1);
    }
}

void GameManager::writeTexts(engine::Element* screen, const char* screenName,
                             std::initializer_list<std::pair<size_t, size_t>> positionsAndNumbers) {
    if (screen == nullptr) {
        services().log.error(std::string("Screen texts: no ") + screenName + " in the scene");
        return;
    }
    std::vector<engine::Label*> labels;
    screen->getComponentsInChildren<engine::Label>(labels);
    // Each pair is a label position and a text number. {2, 10} puts text 10 into the third label
    // found, so adding or moving a label in the scene shifts the positions after it. Positions
    // that aren't listed keep their text.
    for (auto [position, number] : positionsAndNumbers) {
        if (position < labels.size()) {
            labels[position]->setText(text(number));
        } else {
            services().log.error(std::string("Screen texts: ") + screenName + " has no label " +
                                 std::to_string(position));
        }
    }
}

// Only rewrites the labels from `data`. For another language, loadTexts() has to run first.
void GameManager::ChangeLangage() {
    // If a step of this search finds nothing, the result stays null and writeTexts() logs the
    // missing screen.
    engine::Element* content = panelMenu ? panelMenu->findChild("Content") : nullptr;
    engine::Element* menu = content ? content->findChild("Menu") : nullptr;
    writeTexts(menu, "main menu \"Content\"/\"Menu\"", {{0, 1}, {1, 54}});
    engine::Element* image = popUpPlay ? popUpPlay->findChild("Image") : nullptr;
    writeTexts(image, "set-up pop-up \"Image\"", {{0, 9}, {2, 10}, {4, 4}, {5, 18}});
    writeTexts(popUpRestart, "restart pop-up", {{0, 7}, {1, 5}, {2, 6}, {3, 15}});
    writeTexts(panelWin, "win panel", {{0, 16}, {2, 17}, {3, 15}});
    writeTexts(HelpScreen, "help screen", {{0, 8}, {1, 14}});
    if (tapToContinue != nullptr) {
        tapToContinue->setText(text(103));
    }
    if (playersTurn != nullptr) {
        playersTurn->setText(text(13));
    }
}

void GameManager::_MenuActiv(bool value) {
    show(panelMenu, value);
    show(logo, value);
}

void GameManager::_PanelPlayActiv(bool value) {
    show(panelPlay, value);
}

void GameManager::_PopUpPlayActive(bool value) {
    show(popUpPlay, value);
}

void GameManager::_PopUpRestart(bool value) {
    show(popUpRestart, value);
}

void GameManager::_PanelWin(bool value) {
    show(panelWin, value);
}

void GameManager::_HelpScreen(bool value) {
    show(HelpScreen, value);
}

// Swaps the menu for the play screen before the board restarts. The seats must be settled by then,
// as SetGame() does before calling this.
void GameManager::Play() {
    show(popUpPlay, false);
    _MenuActiv(false);
    show(panelPlay, true);
    if (GameBoard::instance != nullptr) {
        GameBoard::instance->_Restart();
    }
}

void GameManager::Restart() {
    if (panelWin != nullptr && panelWin->activeSelf()) {
        panelWin->setActive(false);
    }
    if (GameBoard::instance != nullptr) {
        GameBoard::instance->_Restart();
    }
}

void GameManager::_BackToMenu() {
    // While the board reports DominoMove(), the request is dropped, not postponed.
    if (GameBoard::instance != nullptr && GameBoard::instance->DominoMove()) {
        return;
    }
    show(panelPlay, false);
    show(popUpRestart, false);
    _MenuActiv(true);
}

void GameManager::Win() {
    show(panelWin, true);
    if (Advertisement::instance != nullptr) {
        Advertisement::instance->_showInterstitial();
    }
}

void GameManager::ReplayAfterDouble(bool v) {
    if (services().settings) {
        // Written as 1 or 0 under the same key that setReplayToggle() reads at start-up.
        services().settings->setInt("Replay", v ? 1 : 0);
    }
}
