#pragma once

#include "app/app_options.h"
#include "engine/math.h"

#include <initializer_list>
#include <optional>
#include <string>

namespace engine {
class Element;
class Engine;
} // namespace engine

// The screens around the table, walked as a person would to start a round: the menu's play
// button; in the set-up pop-up the seat slider, the computer slider and the replay toggle as
// the options ask, then its confirm button; after a round the win panel's next-round button.
// Between two frames it says where the next tap goes, and checks that each control took the
// tap it was given.
class AutoplayScreens {
  public:
    AutoplayScreens(engine::Engine& engine, const AppOptions& options);

    // Whether the scene has a menu and a set-up pop-up to go through.
    bool present() const;
    // The win panel is up.
    bool showsResult() const;
    // The next tap on the way to a new round; none while there is nothing to tap.
    std::optional<engine::Vec2> nextTap();
    // What went wrong, "" when nothing did.
    const std::string& problem() const { return problem_; }
    // The screens shown and what was in the way of the last wanted tap, for the log.
    std::string describe() const;

  private:
    std::optional<engine::Vec2> setUpTap();
    // The point that taps `element`, when nothing else takes the press there.
    std::optional<engine::Vec2> tapAt(const engine::Element& element, engine::Vec2 point,
                                      const std::string& path);
    std::optional<engine::Vec2> tapCentre(const std::initializer_list<const char*>& path);
    engine::Element* find(const std::initializer_list<const char*>& path) const;
    bool shown(const std::initializer_list<const char*>& path) const;
    // One control of the set-up pop-up: settled once it shows what is asked; until then the
    // tap that sets it, none while something is in the way.
    struct Step {
        bool settled = false;
        std::optional<engine::Vec2> tap;
    };
    Step slider(const char* name, int wanted);
    Step replayToggle(bool wanted);
    Step tapControl(const engine::Element& element, engine::Vec2 point, const std::string& path);
    static bool settled(const Step& step, std::optional<engine::Vec2>& tap);
    void fail(std::string what);

    engine::Engine& engine_;
    AppOptions options_;
    std::string problem_;
    std::string inTheWay_;
    // The set-up control tapped last: tapped again, the first tap did not take.
    const engine::Element* lastSetUpTap_ = nullptr;
};
