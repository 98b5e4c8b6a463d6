#pragma once

#include "engine/component.h"

#include <string>
#include <vector>

namespace engine {
class Element;
class Label;
} // namespace engine

// The screen controller: shows and hides the screens, starts rounds, holds the texts.
class GameManager : public engine::Component {
  public:
    static GameManager* instance;

    // Numbers 0 to 103 are the texts every language must have.
    static constexpr size_t kTextCount = 104;
    static constexpr const char* kTranslationsPath = "Scripts/translations";

    engine::Element* panelWin = nullptr;
    engine::Element* panelPlay = nullptr;
    engine::Element* panelMenu = nullptr;
    engine::Element* popUpPlay = nullptr;
    engine::Element* logo = nullptr;
    engine::Element* popUpRestart = nullptr;
    engine::Element* HelpScreen = nullptr;
    std::string language;
    std::vector<std::string> data;
    engine::Label* tapToContinue = nullptr;
    engine::Label* playersTurn = nullptr;

    ~GameManager() override;
    void awake() override;

    void _MenuActiv(bool value);
    void _PanelPlayActiv(bool value);
    void _PopUpPlayActive(bool value);
    void _PopUpRestart(bool value);
    void _PanelWin(bool value);
    void _HelpScreen(bool value);
    void Play();
    void Restart();
    void _BackToMenu();
    void Win();
    void ReplayAfterDouble(bool v);
    void ChangeLangage();

    // Text number `number` of the loaded language, or "" when there is none.
    const std::string& text(size_t number) const;

  private:
    void loadTexts();
    void setReplayToggle();
    // Writes text numbers into the labels of `screen` by their depth-first position.
    void writeTexts(engine::Element* screen, const char* screenName,
                    std::initializer_list<std::pair<size_t, size_t>> positionsAndNumbers);
};
