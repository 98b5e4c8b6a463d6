/*
 * Holds a constant table of text numbers with their English wording and hands it out as a
 * read-only view. GameManager::loadTexts() walks the table and copies a text into its list
 * wherever the loaded language left that number empty. The numbers have gaps (1 is followed by 4,
 * and 18 by 54), so an entry is identified by its `number` and not by its place in the table. Each
 * number is used there as an index without a further check, so it must stay below
 * GameManager::kTextCount, which is 104.
 */
#include "shell/built_in_texts.h"

namespace {

// Kept equal to the "EN" member of the translations resource (a test checks it).
constexpr BuiltInText kTexts[] = {
    {1, "Play"},
    {4, "Play again after a double"},
    {5, "New round"},
    {6, "Main menu"},
    {7, "Round in progress"},
    {8, "How to play"},
    {9, "Players"},
    {10, "Computer players"},
    {11, "Player"},
    {13, "$p, it’s your turn!"},
    {14,
     "The set has 28 tiles, from double blank to double six. With two players, each one gets 10 "
     "tiles; with three or four, 7 each. The tiles left over form the boneyard.\n"
     "\n"
     "Opening: whoever holds the highest double lays it (double six first, down to double blank; "
     "if no double was dealt, the lowest tile). The next player then takes the first turn.\n"
     "\n"
     "Your turn: the tiles you can play stay bright. Tap one, then tap the bright tile at the end "
     "of the line where it should go. A tile fits when one of its halves shows the same number as "
     "that open end. Two lines grow from the first tile, one to the left and one to the right.\n"
     "\n"
     "Can’t play? A tile is drawn from the boneyard for you. If it fits, you play it; otherwise "
     "you pass.\n"
     "\n"
     "Play again after a double (option): a player who lays a double takes another turn.\n"
     "\n"
     "End of the round: the first player to lay their last tile wins. If nobody can play and no "
     "tile left in the boneyard fits, the round is blocked: every hand is shown and counted. A "
     "tile is worth the sum of its dots, a blank half counts 2.5 and a double counts twice (double "
     "six 24, double blank 10). The lowest total is best.\n"
     "\n"
     "Several players on one device: pass it on when the next name appears, then tap to continue."},
    {15, "Close"},
    {16, "Round over"},
    {17, "Next round"},
    {18, "Start"},
    {54, "How to play"},
    {103, "Tap to continue"},
};

} // namespace

// The view points at a table that lives as long as the program, so callers may keep it.
std::span<const BuiltInText> builtInEnglishTexts() {
    return kTexts;
}
