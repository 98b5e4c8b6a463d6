#include "engine/element.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_view.h"
#include "game/domino_pile.h"
#include "game/game_board.h"
#include "game/pchange.h"
#include "game/player.h"
#include "scene/play_layout.h"
#include "scene/screens.h"
#include "scene/style.h"

namespace scene {

namespace {

using engine::Element;
using engine::Vec2;

// The board: a scroll view over the middle of the table, its content carrying the laid tiles.
GameBoard& buildBoard(Element& table) {
    engine::Image& view = style::rect(table, "BoardView", play::kBoardViewSize, style::kFeltDark,
                                      style::kPanelRadius);
    auto& scroll = view.element().addComponent<engine::ScrollView>();
    Element& content = view.element().createChild("Board");
    scroll.content = &content;
    auto& board = content.addComponent<GameBoard>();
    board.board = &scroll;
    board.gameMode = GameMode::Classique;
    return board;
}

// Arrows beside the board view bring the far end of line 0 (left) or line 1 (right) into view.
void buildArrows(Element& table, GameBoard& board) {
    float x = play::kBoardViewSize.x / 2.0f + play::kArrowSide / 2.0f + 12.0f;
    engine::Button& left = style::iconButton(table, "ArrowLeft", "\u25C0", play::kArrowSide,
                                             {0.5f, 0.5f}, {-x, 0.0f}, style::kGold, style::kInk);
    engine::Button& right = style::iconButton(table, "ArrowRight", "\u25B6", play::kArrowSide,
                                              {0.5f, 0.5f}, {x, 0.0f}, style::kGold, style::kInk);
    left.addSceneHandler([&board] { board._MoveToEndRoad(0); });
    right.addSceneHandler([&board] { board._MoveToEndRoad(1); });
    board.arrows = {&left, &right};
    board._ArrowActiv(false);
}

// The boneyard stands on the table right of centre, so that parked at (999, 0) it is off screen.
DominoPile& buildBoneyard(Element& table) {
    Element& spot = table.createChild("Boneyard");
    spot.setSizeDelta(play::kTileSize);
    spot.setAnchors({0.75f, 0.5f});
    auto& pile = spot.addComponent<DominoPile>();
    pile.speed = play::kBoneyardSpeed;
    return pile;
}

// A seat of the scene is an instance of the seat template, placed and turned.
Player& buildSeat(engine::Engine& engine, Element& spawn, const std::string& name, Vec2 anchor,
                  float rotation, Direction facing) {
    Element& seat = engine.instantiate("Prefabs/Player", spawn);
    seat.setName(name);
    seat.setAnchors(anchor);
    seat.setLocalRotation(rotation);
    Player& player = *seat.getComponent<Player>();
    player.gDir = facing;
    return player;
}

// The two seats of the scene: the bottom place (marked) and the top place facing it.
void buildSeats(engine::Engine& engine, Element& table, GameBoard& board) {
    Element& spawn = table.createChild("PlayerSpawn");
    style::fill(spawn);
    spawn.setSizeDelta({-2.0f * play::kSeatMarginX, -2.0f * play::kSeatMarginY});
    Player& bottom = buildSeat(engine, spawn, "Player1", {0.5f, 0.0f}, 0.0f, Direction::Up);
    bottom.isActiv = true;
    Player& top = buildSeat(engine, spawn, "Player2", {0.5f, 1.0f}, 180.0f, Direction::Down);
    board.players = {&bottom, &top};
    board.PlayerSpawn = &spawn;
}

// Shown between the turns of two humans; a tap anywhere sends it away.
Pchange& buildBanner(Element& table) {
    engine::Image& shade = style::shade(table, "Pchange");
    auto& banner = shade.element().addComponent<Pchange>();
    engine::Image& card = style::panel(shade.element(), "Card", {980.0f, 320.0f});
    engine::Label& turn =
        style::label(card.element(), "PlayersTurn", "$p, it\u2019s your turn!", style::kFontHeading,
                     {900.0f, 140.0f}, style::kInk, engine::TextAlign::Center, true);
    turn.element().setAnchoredPosition({0.0f, 45.0f});
    engine::Label& tap = style::label(card.element(), "TapToContinue", "Tap to continue",
                                      style::kFontBody, {900.0f, 60.0f}, style::kInkSoft);
    tap.element().setAnchoredPosition({0.0f, -90.0f});
    banner.changeText = &turn;
    shade.element().setActive(false);
    return banner;
}

} // namespace

void buildPlayScreen(engine::Engine& engine, engine::Element& canvas) {
    engine::Image& frame = style::rect(canvas, "PanelPlay", {0.0f, 0.0f}, style::kWood);
    style::fill(frame.element());
    engine::Image& felt =
        style::rect(frame.element(), "Table", {0.0f, 0.0f}, style::kFelt, style::kPanelRadius);
    style::fill(felt.element(), 14.0f);
    Element& table = felt.element();

    GameBoard& board = buildBoard(table);
    buildArrows(table, board);
    board.pile = &buildBoneyard(table);
    buildSeats(engine, table, board);
    board.transition = &buildBanner(table);
}

} // namespace scene
