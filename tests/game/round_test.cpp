/*
 * Covers a round from choosing the opener to the result, and the restart that leads to the next
 * one. Tests that need known hands gather the set without dealing, give out tiles, and call
 * _FindFirst or _Win directly; the others let a restart deal and play. _FindFirst lays the opening
 * tile, hands the turn to the next seat and starts it, so a test may carry on from there by
 * stepping frames and tapping. Ends, hands, seats and the banner are shared state on the board,
 * which is why the order of gathering, giving and starting matters.
 */
#include "engine/ui/button.h"
#include "tests/game/table_fixture.h"

#include <array>

class RoundTest : public TableTest {
  protected:
    // A restart gathers the set back into the boneyard; stopping its deal leaves the hands
    // empty, ready to be rigged.
    void gatherWithoutDealing() {
        // The board is brought to rest first, because a restart is refused while a deal is
        // running.
        settle();
        board()._Restart();
        ASSERT_EQ(pile().Pile().size(), 28u);
        // The deal is stopped before it can hand out tiles. A stopped deal cannot finish and lower
        // its own flag, so the flag is cleared by hand.
        pile().stopAllSequences();
        pile().givingDominonos = false;
    }

    engine::Element& banner() { return board().transition->element(); }
};

// The first double met in examination order opens, whichever seat holds it, and the seat after the
// opener plays next. In the last case the 2-2 opens although the 0-0 is worth more points, 10
// against 8, because the tiles are still in creation order.
TEST_F(RoundTest, TheHighestDoubleInExaminationOrderOpens) {
    struct Case {
        size_t seats;
        std::vector<std::vector<std::pair<int, int>>> hands;
        std::pair<int, int> opening;
        size_t opener;
        int firstToPlay;
    };
    const Case cases[] = {
        {2, {{{5, 5}, {1, 2}}, {{6, 6}, {1, 3}}}, {6, 6}, 1, 0},
        {3, {{{6, 6}}, {{4, 4}}, {{5, 5}}}, {6, 6}, 0, 1},
        {2, {{{1, 2}, {0, 0}}, {{1, 3}, {2, 5}}}, {0, 0}, 0, 1},
        {2, {{{2, 2}, {1, 3}}, {{0, 0}, {3, 5}}}, {2, 2}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.opening.first) + "-" + std::to_string(c.opening.second));
        useSeats(c.seats, 0);
        // The previous case left a tile on the table and a turn started, so the set is gathered
        // again before the new hands are given.
        gatherWithoutDealing();
        for (size_t s = 0; s < c.hands.size(); ++s) {
            give(s, c.hands[s]);
        }
        board()._FindFirst();
        ASSERT_EQ(board().playedDomino.size(), 1u);
        EXPECT_EQ(board().playedDomino.front(), &tile(c.opening.first, c.opening.second));
        EXPECT_FALSE(board().playedDomino.front()->hide);
        // The opening tile has left the opener's hand.
        EXPECT_EQ(seat(c.opener).hand.size(), c.hands[c.opener].size() - 1);
        EXPECT_EQ(board().activPlayer, c.firstToPlay);
    }
}

// No hand holds a double, so the tile worth least opens: 1-2 is worth 3, against 5, 7 and 9 for
// 1-4, 2-5 and 3-6. The search also leaves allDominos sorted by value, and that order outlasts the
// restart.
TEST_F(RoundTest, WithoutADoubleTheLowestTileOpensAndDoublesAreThenExaminedByValue) {
    useSeats(2, 0);
    gatherWithoutDealing();
    give(0, {{2, 5}, {1, 4}});
    give(1, {{1, 2}, {3, 6}});
    board()._FindFirst();
    EXPECT_EQ(board().playedDomino.front(), &tile(1, 2));
    EXPECT_TRUE(std::is_sorted(
        board().allDominos.begin(), board().allDominos.end(),
        [](const Domino* a, const Domino* b) { return a->pointValue < b->pointValue; }));

    // In creation order the two-two would be examined before the double blank; by value
    // (one-one 4, two-two 8, blank-blank 10, ...) the double blank comes first.
    engine().stepFrames(1);
    gatherWithoutDealing();
    // These are the hands of the last case in the test above, where the 2-2 opened. Only the order
    // of allDominos differs.
    give(0, {{2, 2}, {1, 3}});
    give(1, {{0, 0}, {3, 5}});
    board()._FindFirst();
    EXPECT_EQ(board().playedDomino.front(), &tile(0, 0));
}

// With the replay on, an opener that cannot follow its double draws while the next seat plays;
// that draw ends no turn, and in particular not the opener's next one.
TEST_F(RoundTest, TheOpenersReplayDrawEndsNoTurn) {
    // Seat 0 is human and seat 1 a computer. After the 6-6, seat 0 holds only the 3-5, which does
    // not fit, so it draws the 0-0. Seat 1 then lays the 3-6, which opens a 3 that the 3-5 can
    // follow.
    setReplay(1);
    useSeats(2, 1);
    gatherWithoutDealing();
    MoveLog log(board());
    board().observers.push_back(&log);
    give(0, {{6, 6}, {3, 5}});
    give(1, {{6, 3}, {1, 2}});
    drawNext(0, 0);
    board()._FindFirst();
    // Waits until seat 0 is on again, with its hand face up and no tile moving.
    ASSERT_TRUE(stepUntil([&] {
        return board().activPlayer == 0 && !seat(0).hand.front()->hide && !board().DominoMove();
    }));
    // Three times the 30 frames before a pass. If the earlier draw still counted against this
    // turn, havePlayed would be set by now.
    engine().stepFrames(90);
    EXPECT_FALSE(seat(0).havePlayed);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"0 play 6-6", "0 draw 0-0", "1 play 3-6 on 6-6 line 0"}));
    // The board holds a pointer to the local log, so it has to let go of it before the log is
    // destroyed.
    board().observers.clear();
}

TEST_F(RoundTest, RestartPutsEverythingBackButKeepsTheSeats) {
    // Both seats are computers, so the round moves on without taps.
    useSeats(2, 2);
    board()._Restart();
    ASSERT_TRUE(stepUntil([&] { return board().playedDomino.size() >= 3; }));
    settle();
    // The board is scrolled, an arrow enabled and points given, so that the restart has something
    // to undo in each of these.
    board().element().setAnchoredPosition({-200.0f, 30.0f});
    board()._ArrowActiv(true);
    seat(1).Points(12.0f);
    std::string name = seat(1).playerName;
    bool marked = seat(0).isActiv;

    gatherWithoutDealing();
    EXPECT_TRUE(board().playedDomino.empty());
    // 7 stands for an end that is not open; faces run from 0 to 6, so no tile can fit it.
    EXPECT_EQ(board().end, (std::array<int, 4>{7, 7, 7, 7}));
    for (const auto& road : board().roads) {
        EXPECT_TRUE(road.empty());
    }
    EXPECT_EQ(board().element().anchoredPosition(), (engine::Vec2{0.0f, 0.0f}));
    EXPECT_EQ(board().element().sizeDelta(), (engine::Vec2{100.0f, 100.0f}));
    EXPECT_FALSE(board().arrows.front()->interactable());
    std::vector<Domino*> gathered = pile().Pile();
    std::vector<Domino*> all = board().allDominos;
    // The gathered order may differ from allDominos, so sorted copies of the pointers are
    // compared: the same 28 tiles, none missing and none twice.
    std::sort(gathered.begin(), gathered.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(gathered, all);
    EXPECT_EQ(pile().element().anchoredPosition(), (engine::Vec2{0.0f, 0.0f}));
    for (const Domino* t : board().allDominos) {
        EXPECT_TRUE(t->hide);
        EXPECT_TRUE(t->Interactable());
        EXPECT_EQ(t->element().parent(), &pile().element());
        EXPECT_EQ(t->element().anchoredPosition(), (engine::Vec2{0.0f, 0.0f}));
        EXPECT_NEAR(t->element().worldRotation(), 0.0f, 1e-3f);
    }
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(seat(i).hand.empty());
        EXPECT_EQ(seat(i).Points(), 0.0f);
        EXPECT_FALSE(seat(i).havePlayed);
    }
    // The name and the active mark belong to the seat and not to the round, so they survive.
    EXPECT_EQ(seat(1).playerName, name);
    EXPECT_EQ(seat(0).isActiv, marked);
}

TEST_F(RoundTest, SeatsAreNamedAndAddedSeatsSitOnTheSideEdges) {
    EXPECT_EQ(seat(0).playerName, "Player 1");
    EXPECT_EQ(seat(1).playerName, "Player 2");
    useSeats(4, 0);
    EXPECT_EQ(seat(2).playerName, "Player 3");
    EXPECT_EQ(seat(3).playerName, "Player 4");
    engine::Vec2 canvas = engine().canvasSize();
    // The third seat sits on the right edge and the fourth on the left; both are turned by 90
    // degrees and lay their tiles with the same direction.
    const std::pair<size_t, engine::Vec2> sides[] = {{2, {1.0f, 0.5f}}, {3, {0.0f, 0.5f}}};
    for (auto [index, anchor] : sides) {
        engine::Element& e = seat(index).element();
        EXPECT_EQ(e.anchorMin(), anchor);
        EXPECT_EQ(e.anchorMax(), anchor);
        EXPECT_NEAR(e.worldRotation(), 90.0f, 1e-3f);
        EXPECT_EQ(seat(index).gDir, Direction::Left);
        EXPECT_NEAR(e.worldPosition().y, canvas.y / 2.0f, 1.0f);
        EXPECT_TRUE(e.isInsideScreen());
    }
    EXPECT_LT(seat(3).element().worldPosition().x, canvas.x / 4.0f);
    EXPECT_GT(seat(2).element().worldPosition().x, canvas.x * 3.0f / 4.0f);
}

// Seat 0 opens with the 6-6, so seat 1 is the first to get the banner. With two humans the seat
// about to play takes the bottom place, and its hand stays face down until the banner has been
// tapped away.
TEST_F(RoundTest, TwoHumansSeeTheBannerBeforeEveryTurnWithTheirName) {
    useSeats(2, 0);
    gatherWithoutDealing();
    give(0, {{6, 6}, {6, 1}, {1, 1}});
    give(1, {{6, 2}, {2, 3}, {0, 5}});
    board()._FindFirst();
    auto* text = board().transition->changeText;
    EXPECT_TRUE(board().transition->Activ());
    EXPECT_EQ(text->text(), "Player 2, it\u2019s your turn!");
    EXPECT_FALSE(tile(2, 6).Interactable() && !tile(2, 6).hide);

    // The tap sends it away; the turn goes on in the next frame.
    tap(banner());
    EXPECT_FALSE(board().transition->Activ());
    // The tap only closes the banner. The waiting turn notices that on the next frame and turns
    // the hand up then.
    EXPECT_TRUE(tile(2, 6).hide);
    engine().stepFrames(1);
    EXPECT_FALSE(tile(2, 6).hide);
    EXPECT_TRUE(seat(1).isActiv);
    EXPECT_FALSE(seat(0).isActiv);

    // Player 2 came to the bottom place; after the play, Player 1 comes back to it.
    engine::Element& bottomPlace = seat(1).element();
    // The reference follows seat 1's element, not a fixed spot on the table, so it shows where
    // that seat has moved to.
    EXPECT_EQ(bottomPlace.anchorMin(), (engine::Vec2{0.5f, 0.0f}));
    tap(tile(2, 6).element());
    settle();
    ASSERT_EQ(seat(1).activDomino, &tile(2, 6));
    // The first tap chose the 2-6; this one names the 6-6 as its target and lays it.
    tap(tile(6, 6).element());
    ASSERT_EQ(board().playedDomino.size(), 2u);
    ASSERT_TRUE(stepUntil([&] { return board().transition->Activ(); }));
    EXPECT_EQ(text->text(), "Player 1, it\u2019s your turn!");
    EXPECT_EQ(seat(0).element().anchorMin(), (engine::Vec2{0.5f, 0.0f}));
}

TEST_F(RoundTest, OneHumanNeverSeesTheBannerNorChangesPlace) {
    useSeats(4, 3);
    engine::Vec2 place = seat(0).element().anchorMin();
    board()._Restart();
    bool bannerSeen = false;
    // 3000 frames are 50 seconds of play at 60 a second, checked frame by frame so that even a
    // brief banner would be noticed.
    for (int i = 0; i < 3000 && !bannerSeen; ++i) {
        engine().stepFrames(1);
        bannerSeen = board().transition->Activ();
        EXPECT_EQ(seat(0).element().anchorMin(), place);
    }
    EXPECT_FALSE(bannerSeen);
    EXPECT_TRUE(seat(0).isActiv);
}

TEST_F(RoundTest, TheBannerKeepsItsTemplateAndLeavesNamesAsTheyAre) {
    Pchange& b = *board().transition;
    // A name that contains the placeholder must come out as typed. Replacing inside the inserted
    // name as well would give the name twice.
    seat(0).playerName = "Ann $p";
    b._Transition(seat(0));
    EXPECT_EQ(b.changeText->text(), "Ann $p, it\u2019s your turn!");
    // The template keeps its placeholder, so the next seat's name can be put in afresh.
    EXPECT_EQ(b.text, "$p, it\u2019s your turn!");
    seat(1).playerName = "Bob";
    b._Transition(seat(1));
    EXPECT_EQ(b.changeText->text(), "Bob, it\u2019s your turn!");

    b.changeText->setText("$p and $p");
    // Without a stored template, the next transition takes the label's current text as the
    // template and fills in every placeholder.
    b.text.reset();
    b._Transition(seat(1));
    EXPECT_EQ(b.changeText->text(), "Bob and Bob");
}

// Starts each test with three seats, seat 0 human and the others computers, with empty hands and
// the whole set in the boneyard. A test then sets the open ends and hands and calls _Win, without
// playing any turns.
class WinTest : public RoundTest {
  protected:
    void SetUp() override {
        useSeats(3, 3);
        seat(0).isAi = false;
        gatherWithoutDealing();
    }
};

// Seat 1 is given nothing, and its empty hand is enough to win: the 5-1 and 5-2 that fit the open
// 5 change nothing. The other hands are neither turned up nor counted.
TEST_F(WinTest, AnEmptyHandWinsEvenWhenOthersCouldPlay) {
    board().end = {5, 7, 7, 7};
    give(0, {{5, 1}, {0, 0}});
    give(2, {{5, 2}});
    EXPECT_TRUE(board()._Win());
    EXPECT_EQ(board().winningPlayer, &seat(1));
    EXPECT_EQ(board().resultText, "Player 2");
    EXPECT_TRUE(tile(0, 0).hide);
    EXPECT_EQ(seat(0).Points(), 0.0f);
}

// No hand holds a 4, but the boneyard still has all seven tiles with one, so a draw could keep the
// round moving.
TEST_F(WinTest, ABoneyardTileThatFitsKeepsTheRoundGoing) {
    board().end = {4, 7, 7, 7};
    give(0, {{1, 2}});
    give(1, {{1, 3}});
    give(2, {{2, 3}});
    ASSERT_TRUE(board()._havePlayableTiles());
    EXPECT_FALSE(board()._Win());
    EXPECT_EQ(board().resultText, "");
}

TEST_F(WinTest, ABlockedRoundRevealsAndCountsEveryHand) {
    // No open end: nobody can play and no boneyard tile would fit.
    board().end = {7, 7, 7, 7};
    give(0, {{0, 0}, {0, 1}});
    give(1, {{6, 6}, {2, 4}});
    give(2, {{1, 2}, {3, 4}});
    EXPECT_TRUE(board()._Win());
    // Seat 1 has (6 + 6) * 2 + 6 = 30 and seat 2 has 3 + 7 = 10. Each seat gets one line, in seat
    // order, and each line ends with a line break.
    EXPECT_EQ(board().resultText, "Player 1 : 13.5pts\nPlayer 2 : 30pts\nPlayer 3 : 10pts\n");
    EXPECT_FLOAT_EQ(seat(0).Points(), 13.5f);
    for (const Domino* t : seat(1).hand) {
        EXPECT_FALSE(t->hide);
    }
    // A blocked round does not need an empty boneyard, only one with no tile that fits.
    EXPECT_FALSE(pile().Pile().empty());
}
