/*
 * Plays rounds one frame at a time: between two frames nextFrame audits the table, then gives the
 * next frame either an empty pointer or a single tap. The tap closes a full-screen ad first, else
 * comes from the screens while no round runs, else from the robot. The board's observer calls,
 * roundRestarted and roundOver, flip inRound_ and stamp the frame numbers that the pauses and time
 * limits count from. begin has to come first, since it hooks the session and its report to the
 * board. The first failure is kept and ends the session.
 */
#include "app/autoplay_session.h"

#include "app/table_audit.h"
#include "engine/element.h"
#include "engine/engine.h"
#include "engine/services.h"
#include "engine/ui/button.h"
#include "game/domino.h"
#include "game/game_board.h"
#include "game/player.h"
#include "platform/ads/desktop_ad_layer.h"

#include <algorithm>

namespace {

// A tile with faces 3 and 5 reads "3-5".
std::string tileName(const Domino& tile) {
    return std::to_string(tile.face1) + "-" + std::to_string(tile.face2);
}

// The state a hung round is stuck in, for the log.
std::string describeTable(const engine::Engine& engine, const GameBoard& board) {
    std::string text = "seat on turn " + std::to_string(board.activPlayer) + ", " +
                       std::to_string(board.playedDomino.size()) + " tiles laid";
    for (const Player* seat : board.players) {
        text +=
            "; " + seat->playerName + (seat->isAi ? " (computer)" : "") + ": " +
            std::to_string(seat->hand.size()) + " tiles" +
            (seat->havePlayed ? ", has played" : "") + (seat->isActiv ? ", bottom place" : "") +
            (seat->activDomino != nullptr ? ", " + tileName(*seat->activDomino) + " selected" : "");
    }
    // For each laid tile that can be tapped, the hit test tells which element would really take
    // the press, so a target covered by something else shows in the log.
    for (const Domino* laid : board.playedDomino) {
        if (laid->Interactable()) {
            const engine::Element* hit = engine.hitTest(engine.tapPointOf(laid->element()));
            text += "; target " + tileName(*laid) + " taps " +
                    (hit ? hit->name() + (hit->parent() ? " in " + hit->parent()->name() : "")
                         : "nothing");
        }
    }
    return text;
}

} // namespace

// At 60 frames a second the window pauses are four seconds for the result and a third of a second
// between taps.
AutoplaySession::AutoplaySession(engine::Engine& engine, const AppOptions& options,
                                 RoundReport::LineWriter writeLine)
    : engine_(engine), options_(options),
      report_(*GameBoard::instance, engine, std::move(writeLine)),
      robot_(engine, engine.services().random.seedInUse()), screens_(engine, options),
      resultPause_(options.headless ? 0 : 240), tapPause_(options.headless ? 0 : 20) {}

// The board keeps plain pointers, so both observers must leave its list before they are destroyed.
// If the board went first, there is no list left to clean.
AutoplaySession::~AutoplaySession() {
    if (attached_ && GameBoard::instance != nullptr) {
        auto& observers = GameBoard::instance->observers;
        std::erase(observers, static_cast<TableObserver*>(this));
        std::erase(observers, static_cast<TableObserver*>(&report_));
    }
}

bool AutoplaySession::begin() {
    GameBoard* board = GameBoard::instance;
    if (board == nullptr) {
        fail("autoplay: the scene has no game board");
        return false;
    }
    board->observers.push_back(&report_);
    board->observers.push_back(this);
    attached_ = true;
    // With screens present the options are set by taps on the pop-up; only a table alone gets them
    // written straight to the board.
    if (!screens_.present()) {
        setUpTableAlone();
    }
    return failure_.empty();
}

void AutoplaySession::setUpTableAlone() {
    GameBoard& board = *GameBoard::instance;
    if (options_.seats) {
        size_t seats = static_cast<size_t>(*options_.seats);
        while (board.players.size() > seats) {
            board.RemoveLastPlayer();
        }
        while (board.players.size() < seats) {
            board.AddPlayer();
        }
    }
    int count = static_cast<int>(board.players.size());
    // Depends on the final number of seats, so it follows the adding and removing: 3 or 4 seats
    // give 7, 2 seats give 10.
    board.StartNum = count > 2 ? 7 : 10;
    // Naming only the seats makes all of them human, as the computers then count as 0. With
    // neither option the seats stay as the scene made them.
    if (options_.computers || options_.seats) {
        int computers = options_.computers.value_or(0);
        for (int i = 0; i < count; ++i) {
            // Computers take the last places: with 4 seats and 2 computers the test is i > 1, so
            // indexes 2 and 3.
            board.players[i]->isAi = i > count - computers - 1;
        }
    }
    if (options_.replay && engine_.services().settings) {
        engine_.services().settings->setInt("Replay", *options_.replay ? 1 : 0);
    }
}

void AutoplaySession::restartTableAlone() {
    GameBoard& board = *GameBoard::instance;
    // One inactive ancestor is enough to hide the board, and nextFrame drops a round whose board
    // is not active in the hierarchy.
    for (engine::Element* e = &board.element(); e != nullptr; e = e->parent()) {
        e->setActive(true);
    }
    board._Restart();
}

void AutoplaySession::roundRestarted() {
    inRound_ = true;
    roundStartFrame_ = engine_.frameCount();
}

void AutoplaySession::roundOver(const Player*) {
    inRound_ = false;
    roundEndFrame_ = engine_.frameCount();
}

void AutoplaySession::fail(std::string what) {
    if (failure_.empty()) {
        failure_ = std::move(what);
        engine_.services().log.error(failure_);
    }
    done_ = true;
}

// Press and release share one frame, so a tap is complete in itself and leaves nothing to send
// later.
engine::PointerFrame AutoplaySession::tapAt(engine::Vec2 point) const {
    engine::PointerFrame frame;
    frame.position = point;
    frame.pressed = true;
    frame.released = true;
    return frame;
}

std::optional<engine::Vec2> AutoplaySession::adCloseButton() const {
    auto* layer = engine_.root().getComponentInChildren<platform::ads::DesktopAdLayer>();
    if (layer == nullptr || !layer->isPresenting() || layer->fullScreen == nullptr) {
        return std::nullopt;
    }
    engine::Element* close = layer->fullScreen->findChild("Close");
    if (close == nullptr) {
        return std::nullopt;
    }
    return engine_.tapPointOf(*close);
}

engine::PointerFrame AutoplaySession::nextFrame() {
    if (done_ || GameBoard::instance == nullptr) {
        return {};
    }
    GameBoard& board = *GameBoard::instance;
    // Audited ahead of the pause check, so frames without a tap are checked too.
    std::string problem = auditTiles(board);
    if (problem.empty()) {
        problem = auditBoard(board);
    }
    if (!problem.empty()) {
        fail("autoplay: after frame " + std::to_string(engine_.frameCount()) + ": " + problem);
        return {};
    }
    // With a pause of 20, a tap at frame 100 allows the next at frame 120. Headless the pause is 0
    // and this never holds.
    if (engine_.frameCount() - lastTapFrame_ < tapPause_) {
        return {};
    }
    if (auto close = adCloseButton()) {
        lastTapFrame_ = engine_.frameCount();
        return tapAt(*close);
    }
    if (inRound_ && !board.element().activeInHierarchy()) {
        // The screens took the table away: the next round starts from them anew.
        inRound_ = false;
    }
    if (!inRound_) {
        return offTable();
    }
    if (engine_.frameCount() - roundStartFrame_ > kMaxFramesPerRound) {
        fail("autoplay: round " + std::to_string(roundsPlayed() + 1) + " has not ended after " +
             std::to_string(kMaxFramesPerRound) + " frames (" + describeTable(engine_, board) +
             ")");
        return {};
    }
    if (auto tap = robot_.nextTap()) {
        lastTapFrame_ = engine_.frameCount();
        return tapAt(*tap);
    }
    return {};
}

engine::PointerFrame AutoplaySession::offTable() {
    // Tested only off the table, so a round under way is played out before the session ends.
    if (options_.rounds && roundsPlayed() >= *options_.rounds) {
        done_ = true;
        return {};
    }
    const uint64_t now = engine_.frameCount();
    if (!screens_.present()) {
        if (now - roundEndFrame_ >= resultPause_) {
            restartTableAlone();
        }
        return {};
    }
    // Only the win panel is held on screen; the menu and the pop-up are tapped without this wait.
    if (screens_.showsResult() && now - roundEndFrame_ < resultPause_) {
        return {};
    }
    std::optional<engine::Vec2> tap = screens_.nextTap();
    if (!screens_.problem().empty()) {
        fail(screens_.problem());
        return {};
    }
    if (tap) {
        lastTapFrame_ = now;
        return tapAt(*tap);
    }
    // Counted from the later of the last tap and the last round's end: with a tap at 500 and an
    // end at 900, it fails at frame 4501.
    if (now - std::max(lastTapFrame_, roundEndFrame_) > kMaxFramesOffTable) {
        fail("autoplay: nothing to tap for " + std::to_string(kMaxFramesOffTable) +
             " frames on the way to round " + std::to_string(roundsPlayed() + 1) + " (" +
             screens_.describe() + ")");
    }
    return {};
}
