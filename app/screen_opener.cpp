#include "app/screen_opener.h"

#include "engine/element.h"
#include "engine/engine.h"
#include "engine/services.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/slider.h"
#include "game/domino.h"
#include "game/domino_pile.h"
#include "game/game_board.h"
#include "game/pchange.h"
#include "game/player.h"
#include "shell/game_manager.h"

#include <initializer_list>
#include <string>

namespace {

using engine::Element;
using engine::Vec2;

// Game time allowed for a round to be dealt, and for a whole round to be played.
constexpr double kDealLimitSeconds = 30.0;
constexpr double kRoundLimitSeconds = 900.0;
// Frames left between two taps of the robot, so that each one is seen settling.
constexpr int kFramesBetweenTaps = 6;

// Walks to the screen named by --screen through the buttons, tapping where a person would,
// then counts --frames and ends the run (whose last frame is the screenshot).
class ScreenOpener : public engine::Component {
  public:
    ScreenOpener(AppOptions options, RunControl& run) : options_(std::move(options)), run_(run) {}

    void start() override { startSequence(open()); }

  private:
    engine::Sequence open();
    // Resumes once `count` more frames have run.
    engine::WaitUntil framesPassed(uint64_t count) const;
    bool tap(const std::initializer_list<const char*>& path);
    bool tapAt(Vec2 point, const Element& expected, const std::string& what);
    bool setSlider(const char* name, float value);
    // Taps the element if nothing covers its centre (a laid tile may be scrolled out of view).
    bool tapIfVisible(const Element& element);
    bool roundUnderWay() const;
    // One step of a human seat's turn, when it is waiting for a tap; false when nothing to tap.
    bool tapForHumanTurn();
    void fail(const std::string& problem);

    AppOptions options_;
    RunControl& run_;
    bool failed_ = false;
};

Element* findPath(Element& root, const std::initializer_list<const char*>& path) {
    Element* e = &root;
    for (const char* name : path) {
        e = e != nullptr ? e->findChild(name) : nullptr;
    }
    return e;
}

std::string joined(const std::initializer_list<const char*>& path) {
    std::string text;
    for (const char* name : path) {
        text += (text.empty() ? "" : "/") + std::string(name);
    }
    return text;
}

void ScreenOpener::fail(const std::string& problem) {
    services().log.error("--screen " + options_.screen + ": " + problem);
    failed_ = true;
    run_.requestQuit(1);
}

bool ScreenOpener::tapAt(Vec2 point, const Element& expected, const std::string& what) {
    Element* hit = engine().hitTest(point);
    if (hit == nullptr || !(hit == &expected || hit->isDescendantOf(expected))) {
        fail("cannot tap " + what + ": " +
             (hit ? "\"" + hit->name() + "\" is on top" : "nothing there"));
        return false;
    }
    // Pressed by the frame loop at the next frame, through the same hit testing as a finger.
    run_.queueTap(point);
    return true;
}

bool ScreenOpener::tap(const std::initializer_list<const char*>& path) {
    Element* target = findPath(engine().root(), path);
    if (target == nullptr || !target->activeInHierarchy()) {
        fail("no shown " + joined(path) + " to tap");
        return false;
    }
    return tapAt(engine().tapPointOf(*target), *target, joined(path));
}

bool ScreenOpener::setSlider(const char* name, float value) {
    Element* element = findPath(engine().root(), {"PopUpPlay", "Image", name});
    auto* slider = element ? element->getComponent<engine::Slider>() : nullptr;
    if (slider == nullptr) {
        fail(std::string("no slider ") + name);
        return false;
    }
    return tapAt(slider->pointFor(value), *element, name);
}

bool ScreenOpener::roundUnderWay() const {
    const GameBoard* board = GameBoard::instance;
    return board != nullptr && !board->playedDomino.empty() && board->pile != nullptr &&
           !board->pile->givingDominonos && !board->DominoMove() && !board->isMoving;
}

bool ScreenOpener::tapForHumanTurn() {
    GameBoard& board = *GameBoard::instance;
    if (board.DominoMove() || board.isMoving || board.players.empty()) {
        return false;
    }
    // The banner comes before the seat takes the bottom place.
    if (board.transition != nullptr && board.transition->Activ()) {
        Element& banner = board.transition->element();
        return tapAt(engine().tapPointOf(banner), banner, "the turn banner");
    }
    Player& seat = *board.players.at(static_cast<size_t>(board.activPlayer));
    if (seat.isAi || seat.havePlayed || !seat.isActiv || seat.handArranging()) {
        return false;
    }
    if (seat.activDomino == nullptr) {
        for (Domino* tile : seat.hand) {
            if (!tile->hide && tile->Interactable() && tapIfVisible(tile->element())) {
                return true;
            }
        }
        return false;
    }
    if (board.dominoToPlayOn != nullptr) {
        return false;
    }
    for (Domino* target : board.playedDomino) {
        if (target->Interactable() && tapIfVisible(target->element())) {
            return true;
        }
    }
    // The targets are scrolled out of the board's view: bring the first one's line back.
    for (Domino* target : board.playedDomino) {
        if (target->Interactable()) {
            const char* arrow = board.Road(target) == 1 ? "ArrowRight" : "ArrowLeft";
            return tap({"PanelPlay", "Table", arrow});
        }
    }
    return false;
}

bool ScreenOpener::tapIfVisible(const Element& element) {
    Vec2 point = engine().tapPointOf(element);
    Element* hit = engine().hitTest(point);
    if (hit == nullptr || !(hit == &element || hit->isDescendantOf(element))) {
        return false;
    }
    return tapAt(point, element, element.name());
}

engine::WaitUntil ScreenOpener::framesPassed(uint64_t count) const {
    uint64_t until = engine().frameCount() + count;
    return engine::WaitUntil{[this, until] { return engine().frameCount() >= until; }};
}

engine::Sequence ScreenOpener::open() {
    const std::string& screen = options_.screen;
    // The launch hides the screens before the first frame: look once it has.
    co_await engine::NextFrame{};
    if (screen == "help") {
        tap({"PanelMenu", "Content", "Menu", "HelpButton"});
        co_await framesPassed(2);
    } else if (screen != "menu") {
        tap({"PanelMenu", "Content", "Menu", "PlayButton"});
        co_await framesPassed(2);
        if (screen != "setup" && !failed_) {
            int seats = options_.seats.value_or(kDefaultSeats);
            int computers = options_.computers.value_or(seats - 1);
            // One queued tap per frame: each is pressed at the frame after it was queued.
            if (setSlider("PlayersSlider", static_cast<float>(seats))) {
                co_await framesPassed(2);
            }
            if (!failed_ && setSlider("ComputersSlider", static_cast<float>(computers))) {
                co_await framesPassed(2);
            }
            if (!failed_) {
                tap({"PopUpPlay", "Image", "StartButton"});
            }
            double dealDeadline = engine().time() + kDealLimitSeconds;
            while (!failed_ && !roundUnderWay()) {
                if (engine().time() > dealDeadline) {
                    fail("the round was not dealt within " + std::to_string(kDealLimitSeconds) +
                         " s");
                }
                co_await engine::NextFrame{};
            }
        }
        if (screen == "restart" && !failed_) {
            tap({"PanelPlay", "Table", "ShellControls", "RestartButton"});
            co_await framesPassed(2);
        }
        if (screen == "win") {
            double roundDeadline = engine().time() + kRoundLimitSeconds;
            Element* panelWin = GameManager::instance ? GameManager::instance->panelWin : nullptr;
            while (!failed_ && panelWin != nullptr && !panelWin->activeInHierarchy()) {
                if (engine().time() > roundDeadline) {
                    fail("the round did not end within " + std::to_string(kRoundLimitSeconds) +
                         " s");
                } else if (tapForHumanTurn()) {
                    co_await framesPassed(kFramesBetweenTaps);
                    continue;
                }
                co_await engine::NextFrame{};
            }
        }
    }
    if (failed_) {
        co_return;
    }
    services().log.info("--screen " + screen + ": reached at frame " +
                        std::to_string(engine().frameCount()));
    if (options_.frames) {
        co_await framesPassed(*options_.frames);
    } else if (!options_.headless) {
        // A window stays open on the screen for a person to go on from there.
        co_return;
    }
    run_.requestQuit(0);
}

} // namespace

void attachScreenOpener(engine::Engine& engine, const AppOptions& options, RunControl& run) {
    Element& host = engine.root().createChild("ScreenOpener");
    host.setSizeDelta({0.0f, 0.0f});
    host.addComponent<ScreenOpener>(options, run);
}
