/*
 * Builds, loads and steps the scene once in the constructor, after which tests act on it through
 * paths of element names. find() and get() turn a path into an element, tapAt() checks what lies
 * under the point and taps it, and startGame() and playUntil() string such taps into whole games.
 * Most failures are recorded without ending the test, so callers use the returned bool to decide
 * whether to go on. manager() and board() read static instances, not members of this object.
 */
#pragma once

// The whole game scene on a test world, driven the way a person drives it: taps at the centre
// of what is on screen, through the engine's hit testing, one frame per tap.

#include "engine/element.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "game/domino.h"
#include "game/domino_pile.h"
#include "game/game_board.h"
#include "game/pchange.h"
#include "game/player.h"
#include "scene/screens.h"
#include "shell/game_manager.h"
#include "tests/support/test_world.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace shell_testing {

using engine::Element;
using testing_support::TestWorld;
using testing_support::TestWorldOptions;

// Names of what a person taps, as the scene builds them.
inline const std::initializer_list<const char*> kMenuPlay{"PanelMenu", "Content", "Menu",
                                                          "PlayButton"};
// Names run from a child of the root down to the target, as find() walks them. The list's backing
// array lives as long as the namespace-scope constant, so the paths can be passed around by value.
inline const std::initializer_list<const char*> kMenuHelp{"PanelMenu", "Content", "Menu",
                                                          "HelpButton"};
inline const std::initializer_list<const char*> kSetUpStart{"PopUpPlay", "Image", "StartButton"};
inline const std::initializer_list<const char*> kSetUpClose{"PopUpPlay", "Image", "CloseButton"};
inline const std::initializer_list<const char*> kSeatSlider{"PopUpPlay", "Image", "PlayersSlider"};
inline const std::initializer_list<const char*> kComputerSlider{"PopUpPlay", "Image",
                                                                "ComputersSlider"};
inline const std::initializer_list<const char*> kReplayToggle{"PopUpPlay", "Image", "ReplayToggle"};
inline const std::initializer_list<const char*> kPlayRestart{"PanelPlay", "Table", "ShellControls",
                                                             "RestartButton"};
inline const std::initializer_list<const char*> kPlayHome{"PanelPlay", "Table", "ShellControls",
                                                          "HomeButton"};
inline const std::initializer_list<const char*> kPlayHelp{"PanelPlay", "Table", "ShellControls",
                                                          "HelpButton"};
inline const std::initializer_list<const char*> kRestartNewRound{"PopUpRestart", "Card",
                                                                 "NewRoundButton"};
inline const std::initializer_list<const char*> kRestartMenu{"PopUpRestart", "Card", "MenuButton"};
inline const std::initializer_list<const char*> kRestartClose{"PopUpRestart", "Card",
                                                              "CloseButton"};
inline const std::initializer_list<const char*> kWinNextRound{"PanelWin", "panelBg",
                                                              "NextRoundButton"};
inline const std::initializer_list<const char*> kWinClose{"PanelWin", "panelBg", "CloseButton"};
inline const std::initializer_list<const char*> kHelpClose{"HelpScreen", "Card", "CloseButton"};

class ShellWorld {
  public:
    // `beforeLoad` runs after the scene is built and before it is loaded (stored settings...).
    explicit ShellWorld(TestWorldOptions options = {},
                        const std::function<void(TestWorld&)>& beforeLoad = {})
        : world(options) {
        // The order matters: the hook needs the built scene and its services, and whatever it
        // changes must be in place before loadScene() puts them to use.
        scene::buildMainScene(*world.engine);
        // An empty std::function tests false, so the default argument skips the hook.
        if (beforeLoad) {
            beforeLoad(world);
        }
        world.engine->loadScene();
        world.engine->stepFrames(1);
    }

    engine::Engine& engine() { return *world.engine; }
    GameManager& manager() { return *GameManager::instance; }
    GameBoard& board() { return *GameBoard::instance; }

    // Each name is looked up in the element found for the one before. The first miss makes the
    // rest of the walk null, and an empty path gives the root. Nothing is reported here, which
    // suits checks for absence.
    Element* find(std::initializer_list<const char*> path) {
        Element* e = &engine().root();
        for (const char* name : path) {
            e = e != nullptr ? e->findChild(name) : nullptr;
        }
        return e;
    }
    Element& get(std::initializer_list<const char*> path) {
        Element* e = find(path);
        if (e == nullptr) {
            // The failure is recorded but not fatal, and the root is returned only to have a valid
            // reference; what the caller does next is then done to the root.
            ADD_FAILURE() << "no element at " << joined(path);
            return engine().root();
        }
        return *e;
    }
    // For messages: {"PopUpPlay", "Image"} becomes "PopUpPlay/Image".
    static std::string joined(std::initializer_list<const char*> path) {
        std::string text;
        for (const char* name : path) {
            text += (text.empty() ? "" : "/") + std::string(name);
        }
        return text;
    }

    // A tap where a person would put a finger: it must land on the element (nothing on top).
    bool tapAt(engine::Vec2 point, const Element& expected) {
        Element* hit = engine().hitTest(point);
        // A hit on a descendant counts too, since a button's label or image may be the topmost
        // thing under the finger.
        bool onTarget = hit != nullptr && (hit == &expected || hit->isDescendantOf(expected));
        EXPECT_TRUE(onTarget) << "tap for \"" << expected.name() << "\" lands on "
                              << (hit ? "\"" + hit->name() + "\"" : std::string("nothing"));
        // The tap is sent even when it is off target, so a frame passes and whatever lies on top
        // may react; the result tells the caller.
        engine().stepWithTap(point);
        return onTarget;
    }
    bool tap(const Element& element) { return tapAt(engine().tapPointOf(element), element); }
    bool tap(std::initializer_list<const char*> path) { return tap(get(path)); }

    engine::Slider& slider(std::initializer_list<const char*> path) {
        return *get(path).getComponent<engine::Slider>();
    }
    // Taps the point that stands for the value, so the slider's own limits apply, unlike with
    // setValue() on the component.
    bool setSlider(std::initializer_list<const char*> path, float value) {
        return tapAt(slider(path).pointFor(value), get(path));
    }
    // A missing element counts as not shown and records no failure, unlike get(). A hidden
    // ancestor makes the answer false as well.
    bool shown(std::initializer_list<const char*> path) {
        Element* e = find(path);
        return e != nullptr && e->activeInHierarchy();
    }

    // Menu, set-up with these counts, start; then waits until the opening tile has been laid.
    void startGame(int seats, int computers) {
        tap(kMenuPlay);
        // Seats go first because the computer slider's maximum is the seat count less one: for
        // startGame(4, 2) on a set-up still at two seats, the computers would be held at 1.
        setSlider(kSeatSlider, static_cast<float>(seats));
        setSlider(kComputerSlider, static_cast<float>(computers));
        tap(kSetUpStart);
        waitUntil([this] { return roundUnderWay(); }, 60 * 30);
    }

    bool roundUnderWay() {
        // A tile on the table is not enough: the deal must be over and nothing may still be
        // moving, or the next tap could come too early.
        return !board().playedDomino.empty() && !board().pile->givingDominonos &&
               !board().DominoMove() && !board().isMoving;
    }

    // Steps frames until the condition holds; fails the test after `maxFrames`.
    bool waitUntil(const std::function<bool()>& condition, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            // Checked before each step, so a condition that already holds costs no frame.
            if (condition()) {
                return true;
            }
            engine().stepFrames(1);
        }
        ADD_FAILURE() << "condition not reached within " << maxFrames << " frames";
        return false;
    }

    // Plays the human seats' turns by tapping their tiles and targets (and the banner between
    // two humans' turns) until the condition holds; fails the test after `maxFrames`.
    bool playUntil(const std::function<bool()>& condition, int maxFrames) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (condition()) {
                return true;
            }
            // Each pass takes one frame when things go well, because a tap steps the engine itself
            // and the extra step runs only when there was nothing to tap.
            if (!tapForHumanTurn()) {
                engine().stepFrames(1);
            }
            // This sees failures from anywhere in the test, including ones recorded before the
            // call, and keeps a missed tap from being repeated for thousands of frames.
            if (::testing::Test::HasFailure()) {
                return false;
            }
        }
        ADD_FAILURE() << "condition not reached within " << maxFrames << " frames of play";
        return false;
    }
    // The default limit is 36000 frames. A round counts as ended once the win panel is really on
    // screen.
    bool playRoundToTheEnd(int maxFrames = 60 * 60 * 10) {
        return playUntil([this] { return manager().panelWin->activeInHierarchy(); }, maxFrames);
    }

    // The same test as in tapAt() but without the tap or the failure, so that covered or
    // scrolled-off tiles can be passed over.
    bool visibleAt(const Element& element) {
        Element* hit = engine().hitTest(engine().tapPointOf(element));
        return hit != nullptr && (hit == &element || hit->isDescendantOf(element));
    }

    // Makes at most one tap per call: first the banner, then a tile of the hand, then, on a later
    // call, the place to lay it. False without a recorded failure means there is nothing to tap
    // now and the caller should let a frame pass.
    bool tapForHumanTurn() {
        GameBoard& b = board();
        if (b.transition->Activ()) {
            return tap(b.transition->element());
        }
        if (b.DominoMove() || b.isMoving) {
            return false;
        }
        // at() throws on a bad index; a negative seat number turns into a huge one in the cast and
        // is caught as well.
        Player& seat = *b.players.at(static_cast<size_t>(b.activPlayer));
        if (seat.isAi || seat.havePlayed || !seat.isActiv || seat.handArranging()) {
            return false;
        }
        // No tile picked yet: take the first one in the hand that is face up, can be tapped and is
        // not covered. If none is ready, wait.
        if (seat.activDomino == nullptr) {
            for (Domino* tile : seat.hand) {
                if (!tile->hide && tile->Interactable() && visibleAt(tile->element())) {
                    return tap(tile->element());
                }
            }
            return false;
        }
        // Both tile and target are chosen, so the move is under way and another tap would
        // interfere.
        if (b.dominoToPlayOn != nullptr) {
            return false;
        }
        for (Domino* target : b.playedDomino) {
            if (target->Interactable() && visibleAt(target->element())) {
                return tap(target->element());
            }
        }
        // The target is scrolled out of view: a person uses the arrow towards its line.
        for (Domino* target : b.playedDomino) {
            if (target->Interactable()) {
                // The arrow only scrolls. The move stays open, and a later call looks again for a
                // target in view.
                return tap(
                    {"PanelPlay", "Table", b.Road(target) == 1 ? "ArrowRight" : "ArrowLeft"});
            }
        }
        return false;
    }

    // Every label of a screen, depth-first, counting only shown ones.
    static std::vector<std::string> labelTexts(const Element& screen) {
        std::vector<engine::Label*> labels;
        screen.getComponentsInChildren<engine::Label>(labels);
        std::vector<std::string> texts;
        for (auto* label : labels) {
            // Empty texts are kept, since leaving them out would shift the positions that tests
            // count by.
            texts.push_back(label->text());
        }
        return texts;
    }

    // Public so that tests can reach the services and the log lines directly.
    TestWorld world;
};

} // namespace shell_testing
