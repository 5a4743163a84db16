// The move rules without a screen: key sequences from the start of play, the
// state and cells they leave, and two invariants checked after every key (one
// highlight, at the cursor; no letter lost or made up in any column).
#include "player/letter_moves.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "test_records.h"
#include "tui/keyboard.h"

namespace oq::player {
namespace {

using puzzle::AcrosticRecord;
using puzzle::kBlankSquare;
using testing::ColumnLetters;
using testing::FourRowAcrostic;
using testing::PoolAnswers;
using testing::ThreeRowAcrostic;

// These aliases all have type uint8_t, so a braced list of them in a range for deduces one element
// type.
constexpr uint8_t kSpace = tui::kKeySpace;
constexpr uint8_t kUp = tui::kKeyUp;
constexpr uint8_t kDown = tui::kKeyDown;
constexpr uint8_t kLeft = tui::kKeyLeft;
constexpr uint8_t kRight = tui::kKeyRight;
constexpr uint8_t kF5 = tui::kKeyF5;

// Expected content of one cell after a sequence. Rows 1 to 4 are grid squares and rows 5 to 8 are
// pool cells, so {1, 7, ' '} says that the third pool cell of column 1 is empty.
struct CellShows {
  int column, row;
  uint8_t shown;
  // An origin of 0 is a real expectation, that of a square with no letter in it, so the "not
  // checked" mark has to be a negative number.
  int origin = -1;  // -1: not checked
};

// One row of the key table. Every sequence starts with the cursor on column 1, row 5, with nothing
// held and practice mode off; a case that needs practice mode has kF5 among its keys.
struct MoveCase {
  const char* name;
  int rows;  // 3: ThreeRowAcrostic, 4: FourRowAcrostic
  std::vector<uint8_t> keys;
  int column, row;  // cursor afterwards
  char held;
  int heldOrigin;
  int beeps;
  std::vector<CellShows> cells;
};

// Gives the state with the cursor at home, which is column 1, row 5 for the records used here.
// Tests that check highlights call SetCursorHighlight themselves afterwards, because the highlight
// is stored in the record's cells and not in the state.
PlayState StartOfPlay(const AcrosticRecord& record) {
  PlayState state;
  state.recordNumber = 1;
  PutCursorHome(record, state);
  return state;
}

// Has to hold after every single key or click, not just at the end, so a letter that is lost and
// later restored is still noticed. The where text names the step, since the same checks run many
// times in one test.
void ExpectInvariants(const AcrosticRecord& record, const PlayState& state, const std::string& where) {
  int highlighted = 0;
  // Goes over all eight rows even when the record uses only three, so a highlight left on the
  // unused rows 4 or 8 is counted too.
  for (int c = 1; c <= record.columns; ++c)
    for (int r = 1; r <= 8; ++r)
      if (record.cell(c, r).highlight) {
        ++highlighted;
        EXPECT_TRUE(c == state.cursorColumn && r == state.cursorRow) << where << " stray highlight " << c << "," << r;
      }
  // The count is needed besides the position check above: with no highlight at all that check
  // never runs, and only this line fails.
  EXPECT_EQ(highlighted, 1) << where;
  for (int c = 1; c <= record.columns; ++c) {
    // A held letter is in no cell, so it has to be added to its column's letters by hand. It is
    // credited to the cursor's column, which makes this check fail if a sideways move carries a
    // letter along instead of returning it first.
    char held = c == state.cursorColumn ? static_cast<char>(state.heldLetter) : ' ';
    EXPECT_EQ(ColumnLetters(record, c, held), PoolAnswers(record, c)) << where << " column " << c;
    // Squares run from 1 to record.rows, and the pool cells in use run from 5 to 4 + record.rows:
    // rows 5 to 7 for three rows, 5 to 8 for four.
    for (int r = 1; r <= record.rows; ++r) {
      const puzzle::Cell& g = record.cell(c, r);
      // An empty square and a blank square hold no player's letter, so there is no origin to
      // follow.
      if (g.shown == ' ' || g.shown == kBlankSquare) continue;
      // An ASSERT and not an EXPECT, because the next two lines use origin as a row index. On
      // failure it leaves this helper only; the calling test goes on with its next key or click.
      ASSERT_TRUE(g.origin >= 5 && g.origin <= 4 + record.rows) << where;
      // A pool cell's answer keeps the letter that belongs there even while its shown is empty.
      // That is what lets a placed letter be compared with the cell it has to go back to.
      EXPECT_EQ(record.cell(c, g.origin).answer, g.shown) << where << " origin of " << c << "," << r;
      // The source cell must stay empty as long as its letter is in the grid. If it were filled,
      // the letter would be on the board twice, or its way back would be taken.
      EXPECT_EQ(record.cell(c, g.origin).shown, ' ') << where;
    }
  }
}

void ExpectCells(const AcrosticRecord& record, const std::vector<CellShows>& cells) {
  for (const CellShows& cs : cells) {
    EXPECT_EQ(record.cell(cs.column, cs.row).shown, cs.shown) << "cell " << cs.column << "," << cs.row;
    if (cs.origin >= 0) {
      EXPECT_EQ(record.cell(cs.column, cs.row).origin, cs.origin) << "origin of " << cs.column << "," << cs.row;
    }
  }
}

// GoogleTest finds this overload through the type's namespace and uses it to print the parameter
// in failure messages. Without it the struct would be shown as raw bytes.
void PrintTo(const MoveCase& tc, std::ostream* os) { *os << tc.name; }

class MoveTable : public ::testing::TestWithParam<MoveCase> {};

// Traced for CarryFromRow7AndPutDown: two downs go from row 5 to 7, space picks up A with origin
// 7, five ups pass rows 6, 5, 3, 2 and 1 (row 4 is skipped with three rows), and space puts A into
// square 1. Square 1 then shows A with origin 7, pool row 7 is empty and nothing is held.
TEST_P(MoveTable, KeysFromStartOfPlay) {
  const MoveCase& tc = GetParam();
  // Each case builds its own record, so no case sees the moves of another. Any rows value other
  // than 3 gives the four-row acrostic.
  AcrosticRecord record = tc.rows == 3 ? ThreeRowAcrostic() : FourRowAcrostic();
  PlayState state = StartOfPlay(record);
  // Has to come before the first key, since the invariants expect exactly one highlight after each
  // one.
  SetCursorHighlight(record, state, true);
  int beeps = 0;
  for (std::size_t i = 0; i < tc.keys.size(); ++i) {
    MoveEffect effect = ApplyMoveKey(record, state, tc.keys[i]);
    beeps += effect.beep ? 1 : 0;
    // Keys are counted from 1 in the message, so "after key 3" is the third entry of the case's
    // list.
    ExpectInvariants(record, state, "after key " + std::to_string(i + 1));
  }
  EXPECT_EQ(state.cursorColumn, tc.column);
  EXPECT_EQ(state.cursorRow, tc.row);
  EXPECT_EQ(state.heldLetter, static_cast<uint8_t>(tc.held));
  EXPECT_EQ(state.heldOrigin, tc.heldOrigin);
  EXPECT_EQ(beeps, tc.beeps);
  ExpectCells(record, tc.cells);
}

// Three rows: column 1 is A over two blanks, pool P R A; column 3 is S I I
// over pool S I I. Four rows: pools in grid order, column 1 T N blank blank
// over pool T N S H.
const MoveCase kMoveCases[] = {
    {"SpaceOnBlankSquare", 3, {kUp, kUp, kSpace}, 1, 2, ' ', 0, 0, {{1, 2, kBlankSquare}, {1, 5, 'P'}}},
    {"SpaceOnBlankSquareWhileHolding", 3, {kSpace, kUp, kUp, kSpace}, 1, 2, 'P', 5, 0,
     {{1, 2, kBlankSquare}, {1, 5, ' '}}},
    {"SpaceOnEmptyPoolCellKeepsHeldLetter", 3, {kSpace, kSpace}, 1, 5, 'P', 5, 0, {{1, 5, ' '}}},
    {"SecondPickUpReturnsFirst", 3, {kSpace, kDown, kSpace}, 1, 6, 'R', 6, 0,
     {{1, 5, 'P'}, {1, 6, ' '}, {1, 7, 'A'}}},
    {"CarryFromRow7AndPutDown", 3, {kDown, kDown, kSpace, kUp, kUp, kUp, kUp, kUp, kSpace}, 1, 1, ' ', 0, 0,
     {{1, 1, 'A', 7}, {1, 7, ' '}}},
    {"TakeBackGoesToOriginNotCursor", 3, {kDown, kDown, kSpace, kUp, kUp, kUp, kUp, kUp, kSpace, kSpace}, 1, 1,
     ' ', 0, 0, {{1, 1, ' ', 0}, {1, 5, 'P'}, {1, 6, 'R'}, {1, 7, 'A'}}},
    {"LeftReturnsHeldLetterAndWraps", 3, {kSpace, kLeft}, 11, 5, ' ', 0, 0, {{1, 5, 'P'}}},
    {"RightReturnsHeldLetter", 3, {kDown, kSpace, kRight}, 2, 6, ' ', 0, 0, {{1, 6, 'R'}}},
    {"RightWrapsToColumn1", 3, {kLeft, kRight}, 1, 5, ' ', 0, 0, {}},
    {"UpDownKeepHeldLetter", 3, {kSpace, kUp, kDown, kDown}, 1, 6, 'P', 5, 0, {{1, 5, ' '}}},
    {"ThreeRowsDownFrom3To5", 3, {kUp, kDown}, 1, 5, ' ', 0, 0, {}},
    {"ThreeRowsUpFrom5To3", 3, {kUp}, 1, 3, ' ', 0, 0, {}},
    {"ThreeRowsUpFrom1To7", 3, {kUp, kUp, kUp, kUp}, 1, 7, ' ', 0, 0, {}},
    {"ThreeRowsDownFrom7To1", 3, {kDown, kDown, kDown}, 1, 1, ' ', 0, 0, {}},
    {"FourRowsFullDownCycle", 4, {kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown}, 1, 5, ' ', 0, 0, {}},
    {"FourRowsDownFrom8To1", 4, {kDown, kDown, kDown, kDown}, 1, 1, ' ', 0, 0, {}},
    {"FourRowsUpFrom5To4", 4, {kUp}, 1, 4, ' ', 0, 0, {}},
    {"FourRowsUpFrom1To8", 4, {kUp, kUp, kUp, kUp, kUp}, 1, 8, ' ', 0, 0, {}},
    {"FourRowsCarryToRow4IsBlank", 4, {kSpace, kUp, kSpace}, 1, 4, 'T', 5, 0, {{1, 4, kBlankSquare}}},
    {"FourRowsPutDownOnRow2", 4, {kDown, kSpace, kUp, kUp, kUp, kUp, kSpace}, 1, 2, ' ', 0, 0,
     {{1, 2, 'N', 6}, {1, 6, ' '}}},
    // Column 3: S (pool 5) into square 2, then I (pool 6) swapped in for it.
    {"SwapReturnsLetterToItsOwnCell", 3,
     {kRight, kRight, kSpace, kUp, kUp, kSpace, kDown, kDown, kDown, kSpace, kUp, kUp, kUp, kSpace}, 3, 2, ' ',
     0, 0, {{3, 2, 'I', 6}, {3, 5, 'S'}, {3, 6, ' '}, {3, 7, 'I'}}},
    {"MouseCodesActLikeKeys", 3, {tui::kMouseDown, tui::kMouseDown, tui::kMouseLeftButton, tui::kMouseUp,
                                  tui::kMouseRight}, 2, 6, ' ', 0, 0, {{1, 7, 'A'}}},
    {"EnterPicksUp", 3, {tui::kKeyEnter}, 1, 5, 'P', 5, 0, {{1, 5, ' '}}},
    {"OtherKeysIgnored", 3, {'x', tui::kKeyF3, tui::kKeyHome, tui::kKeyF1, tui::kKeyEsc}, 1, 5, ' ', 0, 0,
     {{1, 5, 'P'}}},

    // Practice mode, column 3 (grid S I I, pool S I I).
    {"PracticeWrongPutDownBeepsAndStaysHeld", 3, {kF5, kRight, kRight, kSpace, kUp, kUp, kSpace}, 3, 2, 'S', 5,
     1, {{3, 2, ' ', 0}, {3, 5, ' '}}},
    {"PracticeRightPutDownWorks", 3, {kF5, kRight, kRight, kSpace, kUp, kUp, kUp, kSpace}, 3, 1, ' ', 0, 0,
     {{3, 1, 'S', 5}}},
    {"PracticeTakingOutRightLetterBeeps", 3, {kRight, kRight, kSpace, kUp, kUp, kUp, kSpace, kF5, kSpace}, 3, 1,
     ' ', 0, 1, {{3, 1, 'S', 5}, {3, 5, ' '}}},
    {"PracticeTakingOutWrongLetterWorks", 3, {kRight, kRight, kSpace, kUp, kUp, kSpace, kF5, kSpace}, 3, 2, ' ',
     0, 0, {{3, 2, ' ', 0}, {3, 5, 'S'}}},
    // I from pool 6 into square 2 (right), then I from pool 7 swapped in.
    {"PracticeSwapInRightLetterOverRightLetter", 3,
     {kRight, kRight, kDown, kSpace, kUp, kUp, kUp, kSpace, kF5, kDown, kDown, kDown, kDown, kSpace, kUp, kUp,
      kUp, kUp, kSpace},
     3, 2, ' ', 0, 0, {{3, 2, 'I', 7}, {3, 6, 'I'}, {3, 7, ' '}}},
    // I from pool 6 into square 1 (wrong), then I from pool 7 offered for it.
    {"PracticeSwapInWrongLetterBeeps", 3,
     {kRight, kRight, kDown, kSpace, kUp, kUp, kUp, kUp, kSpace, kF5, kDown, kDown, kDown, kDown, kDown, kSpace,
      kUp, kUp, kUp, kUp, kUp, kSpace},
     3, 1, 'I', 7, 1, {{3, 1, 'I', 6}, {3, 6, ' '}, {3, 7, ' '}}},
    {"PracticeToggledOffAllowsWrongPutDown", 3, {kF5, kF5, kRight, kRight, kSpace, kUp, kUp, kSpace}, 3, 2, ' ',
     0, 0, {{3, 2, 'S', 5}}},
};

// The case name becomes the last part of the test's name, as in
// LetterMoves/MoveTable.KeysFromStartOfPlay/EnterPicksUp. GoogleTest accepts only letters, digits
// and underscores there, and each name must be unique within the table.
INSTANTIATE_TEST_SUITE_P(LetterMoves, MoveTable, ::testing::ValuesIn(kMoveCases),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

// Clicks on cells (column, row of the record) from the start of play on the
// three-row acrostic.
struct ClickCase {
  const char* name;
  // Set directly in the state before the first click, because a list of clicks has no way to send
  // the practice key.
  bool practice;
  // Pairs of column and row in the record, not screen positions; turning a screen position into a
  // cell is tested separately with CellAtScreen.
  std::vector<std::pair<int, int>> clicks;
  int column, row;  // cursor afterwards
  char held;
  int heldOrigin;
  int beeps;
  std::vector<CellShows> cells;
};

void PrintTo(const ClickCase& tc, std::ostream* os) { *os << tc.name; }

class ClickTable : public ::testing::TestWithParam<ClickCase> {};

// A click moves the cursor and acts on the cell in one step. While P from column 1 is held, a
// click on pool cell 3,6 first sends P back to 1,5 and then picks up I. A click on the filled
// square 3,1 also sends P back, but leaves the S there in place, and neither click beeps.
TEST_P(ClickTable, ClicksFromStartOfPlay) {
  const ClickCase& tc = GetParam();
  AcrosticRecord record = ThreeRowAcrostic();
  PlayState state = StartOfPlay(record);
  state.practiceMode = tc.practice;
  SetCursorHighlight(record, state, true);
  int beeps = 0;
  for (std::size_t i = 0; i < tc.clicks.size(); ++i) {
    beeps += ApplyClick(record, state, tc.clicks[i].first, tc.clicks[i].second).beep ? 1 : 0;
    // Clicks can jump between columns, so this also shows that a held letter is home again before
    // the cursor's column changes.
    ExpectInvariants(record, state, "after click " + std::to_string(i + 1));
  }
  EXPECT_EQ(state.cursorColumn, tc.column);
  EXPECT_EQ(state.cursorRow, tc.row);
  EXPECT_EQ(state.heldLetter, static_cast<uint8_t>(tc.held));
  EXPECT_EQ(state.heldOrigin, tc.heldOrigin);
  EXPECT_EQ(beeps, tc.beeps);
  ExpectCells(record, tc.cells);
}

// Column 1 is A over two blanks, pool P R A; column 3 is S I I over pool
// S I I.
const ClickCase kClickCases[] = {
    {"PickUpAndPutDown", false, {{3, 5}, {3, 1}}, 3, 1, ' ', 0, 0, {{3, 1, 'S', 5}, {3, 5, ' '}}},
    {"OnTheCursorsCell", false, {{1, 5}}, 1, 5, 'P', 5, 0, {{1, 5, ' '}}},
    {"TakeBack", false, {{3, 5}, {3, 1}, {3, 1}}, 3, 1, ' ', 0, 0, {{3, 1, ' ', 0}, {3, 5, 'S'}}},
    {"Swap", false, {{3, 6}, {3, 1}, {3, 5}, {3, 1}}, 3, 1, ' ', 0, 0,
     {{3, 1, 'S', 5}, {3, 5, ' '}, {3, 6, 'I'}}},
    {"AnotherPoolCellOfTheColumn", false, {{1, 5}, {1, 7}}, 1, 7, 'A', 7, 0, {{1, 5, 'P'}, {1, 7, ' '}}},
    {"EmptyPoolCellKeepsTheHeldLetter", false, {{1, 5}, {1, 5}}, 1, 5, 'P', 5, 0, {{1, 5, ' '}}},
    {"BlankSquareWhileHolding", false, {{1, 5}, {1, 2}}, 1, 2, 'P', 5, 0, {{1, 2, kBlankSquare}}},
    {"EmptySquareOfAnotherColumnWhileHolding", false, {{1, 5}, {3, 1}}, 3, 1, ' ', 0, 0,
     {{1, 5, 'P'}, {3, 1, ' ', 0}}},
    // Refused, not taken back: the square keeps its letter.
    {"FilledSquareOfAnotherColumnWhileHolding", false, {{3, 5}, {3, 1}, {1, 5}, {3, 1}}, 3, 1, ' ', 0, 0,
     {{1, 5, 'P'}, {3, 1, 'S', 5}}},
    {"PoolCellOfAnotherColumnWhileHolding", false, {{1, 5}, {3, 6}}, 3, 6, 'I', 6, 0, {{1, 5, 'P'}, {3, 6, ' '}}},
    {"CellsNotInUse", false, {{1, 4}, {12, 5}, {0, 5}, {1, 8}}, 1, 5, ' ', 0, 0, {{1, 5, 'P'}}},
    {"PracticeWrongLetterBeeps", true, {{3, 5}, {3, 2}}, 3, 2, 'S', 5, 1, {{3, 2, ' ', 0}}},
    {"PracticeRightLetter", true, {{3, 5}, {3, 1}}, 3, 1, ' ', 0, 0, {{3, 1, 'S', 5}}},
};

// Shares the LetterMoves prefix with the key table; the fixture name ClickTable keeps the full
// test names apart.
INSTANTIATE_TEST_SUITE_P(LetterMoves, ClickTable, ::testing::ValuesIn(kClickCases),
                         [](const ::testing::TestParamInfo<ClickCase>& info) { return info.param.name; });

TEST(LetterMovesTest, ClickOnAnotherColumnWhileHoldingRedrawsBothColumns) {
  AcrosticRecord record = ThreeRowAcrostic();
  PlayState state = StartOfPlay(record);
  SetCursorHighlight(record, state, true);
  ApplyClick(record, state, 1, 5);
  MoveEffect effect = ApplyClick(record, state, 3, 6);
  // The order counts, as the vectors are compared element by element: the old cell loses its
  // highlight, column 1 shows P back in its pool, then the new cell and column 3 follow. A column
  // entry carries row 0.
  std::vector<Redraw> expected = {
      {Redraw::kCell, 1, 5}, {Redraw::kColumn, 1, 0}, {Redraw::kCell, 3, 6}, {Redraw::kColumn, 3, 0}};
  EXPECT_EQ(effect.redraws, expected);
}

// The three-row acrostic's 11 columns are drawn from screen column 30, two
// apart; grid rows on screen rows 5, 7, 9, pool rows on 11, 13, 15.
TEST(LetterMovesTest, CellAtScreenFindsGridSquaresAndPoolCells) {
  // Column c lies at x = 30 + 2 * (c - 1), so column 11 is at 50 and 52 would be a twelfth column.
  // Screen row 15 is pool row 7, the last one in use, so 17 finds nothing.
  const AcrosticRecord record = ThreeRowAcrostic();
  struct {
    int x, y;
    bool found;
    int column, row;
  } cases[] = {
      {30, 5, true, 1, 1},   {32, 9, true, 2, 3},    {50, 11, true, 11, 5}, {34, 15, true, 3, 7},
      {31, 11, false, 0, 0}, {30, 10, false, 0, 0},  {30, 17, false, 0, 0}, {52, 5, false, 0, 0},
      {0, 0, false, 0, 0},
  };
  for (const auto& c : cases) {
    int column = 0, row = 0;
    EXPECT_EQ(CellAtScreen(record, c.x, c.y, column, row), c.found) << c.x << "," << c.y;
    // The column and row are compared only for a hit; what a miss leaves in them is not part of
    // the test.
    if (c.found) {
      EXPECT_EQ(std::make_pair(column, row), std::make_pair(c.column, c.row)) << c.x << "," << c.y;
    }
  }
  // Cells beyond the record's size are not looked at, whatever they hold.
  AcrosticRecord damaged = record;
  // Column 12 gets a screen position of its own. With a size of 200 it counts as in use and is
  // found; with the size back at 11 the same cell at the same position is not.
  damaged.cell(12, 1).screenColumn = 10;
  damaged.cell(12, 1).screenRow = 2;
  damaged.columns = 200;
  int column = 0, row = 0;
  EXPECT_TRUE(CellAtScreen(damaged, 10, 2, column, row));
  damaged.columns = 11;
  EXPECT_FALSE(CellAtScreen(damaged, 10, 2, column, row));
}

TEST(LetterMovesTest, PracticeRefusalLeavesRecordUntouched) {
  AcrosticRecord record = ThreeRowAcrostic();
  PlayState state = StartOfPlay(record);
  SetCursorHighlight(record, state, true);
  // Turns practice mode on, goes to column 3, picks up S from row 5 and carries it over row 3 to
  // square 2. That square needs I, so the space that follows is refused.
  for (uint8_t k : {kF5, kRight, kRight, kSpace, kUp, kUp}) ApplyMoveKey(record, state, k);
  AcrosticRecord before = record;
  PlayState stateBefore = state;
  MoveEffect effect = ApplyMoveKey(record, state, kSpace);
  EXPECT_TRUE(effect.beep);
  EXPECT_TRUE(record == before);
  // The state must be equal too: S is still held with origin 5, so the player can carry it on to
  // square 1, where it is right.
  EXPECT_TRUE(state == stateBefore);
  // The column is still redrawn after a refusal.
  ASSERT_EQ(effect.redraws.size(), 1u);
  EXPECT_EQ(effect.redraws[0], (Redraw{Redraw::kColumn, 3, 0}));
}

// P from 1,5 is held when the cursor goes right, so column 1 has to be redrawn as well to show P
// back in its pool. Column 2 only gets a new highlight, and one cell is enough for it.
TEST(LetterMovesTest, SidewaysMoveWhileHoldingRedrawsOldColumnBetweenCells) {
  AcrosticRecord record = ThreeRowAcrostic();
  PlayState state = StartOfPlay(record);
  SetCursorHighlight(record, state, true);
  ApplyMoveKey(record, state, kSpace);
  MoveEffect effect = ApplyMoveKey(record, state, kRight);
  std::vector<Redraw> expected = {{Redraw::kCell, 1, 5}, {Redraw::kColumn, 1, 0}, {Redraw::kCell, 2, 5}};
  EXPECT_EQ(effect.redraws, expected);
  EXPECT_EQ(record.cell(1, 5).highlight, 0);
  EXPECT_EQ(record.cell(2, 5).highlight, 1);
}

// The codes are written as numbers and not as tui constants, so a changed constant shows up here
// as a failure. Codes without a command, such as 189 and 'A', must give kNone.
TEST(LetterMovesTest, CommandsOfEveryMeaningfulCode) {
  struct Row {
    uint8_t code;
    PlayCommand command;
  };
  const Row rows[] = {
      {32, PlayCommand::kPickOrPut}, {13, PlayCommand::kPickOrPut}, {133, PlayCommand::kPickOrPut},
      {208, PlayCommand::kDown},     {129, PlayCommand::kDown},     {200, PlayCommand::kUp},
      {128, PlayCommand::kUp},       {203, PlayCommand::kLeft},     {130, PlayCommand::kLeft},
      {205, PlayCommand::kRight},    {131, PlayCommand::kRight},    {187, PlayCommand::kHelp},
      {188, PlayCommand::kReset},    {191, PlayCommand::kPractice}, {192, PlayCommand::kHint},
      {193, PlayCommand::kAuto},     {195, PlayCommand::kSave},     {27, PlayCommand::kLeave},
      {132, PlayCommand::kLeave},    {196, PlayCommand::kLeave},    {189, PlayCommand::kNone},
      {194, PlayCommand::kNone},     {0, PlayCommand::kNone},       {'A', PlayCommand::kNone},
  };
  // The code is printed as an int because a uint8_t would come out as a character.
  for (const Row& r : rows) EXPECT_EQ(CommandOfKey(r.code), r.command) << int(r.code);
}

// A record whose size fields are out of range never sends a move outside the
// cell arrays; the sanitizer build would catch it.
TEST(LetterMovesTest, DamagedSizesStayInsideArrays) {
  // The values are spelled int16_t{...} to match the record's fields. Together the two loops try
  // sixteen pairs of sizes, among them 38, the highest column the cursor may reach, with row
  // counts that do not fit.
  for (int16_t columns : {int16_t{0}, int16_t{-3}, int16_t{38}, int16_t{200}}) {
    for (int16_t rows : {int16_t{0}, int16_t{1}, int16_t{7}, int16_t{-1}}) {
      AcrosticRecord record;
      record.columns = columns;
      record.rows = rows;
      // Every cell gets a letter, so picking up, putting down and taking back all have something
      // to act on. An origin of 99 is no row of the record, so a letter taken back must not use it
      // as an index unchecked.
      for (auto& column : record.cells)
        for (auto& cell : column) cell.shown = 'Q', cell.answer = 'Q', cell.origin = 99;
      PlayState state = StartOfPlay(record);
      SetCursorHighlight(record, state, true);
      for (int i = 0; i < 3; ++i)
        for (uint8_t k : {kSpace, kUp, kSpace, kUp, kSpace, kLeft, kDown, kSpace, kRight, kRight, kDown})
          ApplyMoveKey(record, state, k);
      EXPECT_GE(state.cursorColumn, 1);
      EXPECT_LE(state.cursorColumn, 38);
      EXPECT_GE(state.cursorRow, 1);
      EXPECT_LE(state.cursorRow, 8);
      // Run on the record as the keys left it; the result does not matter here, only that the
      // search keeps within the cells with these sizes.
      ApplyHint(record);
    }
  }
}

// Hint ------------------------------------------------------------------

TEST(HintTest, FillsFirstEmptySquareOfRow2WhenRow1IsComplete) {
  AcrosticRecord record = ThreeRowAcrostic();
  // Fill row 1 by hints: nine letters (A STITCH IN has nine non-blank squares).
  for (int i = 0; i < 9; ++i) ASSERT_NE(ApplyHint(record), 0);
  EXPECT_EQ(testing::ShownRow(record, 1), "A\xDBSTITCH\xDBIN");
  EXPECT_EQ(testing::ShownRow(record, 2), "\xDB    \xDB     ");
  // Row 2's first empty square is column 2 (T); pool of column 2 is T O N.
  EXPECT_EQ(ApplyHint(record), 2);
  EXPECT_EQ(record.cell(2, 2).shown, 'T');
  EXPECT_EQ(record.cell(2, 2).origin, 5);
  EXPECT_EQ(record.cell(2, 5).shown, ' ');
  // Taking it back returns it to that pool cell.
  PlayState state = StartOfPlay(record);
  // The cursor is set directly instead of by keys, with nothing held, so the action on the filled
  // square is a take-back. It works because the hint stored origin 5, just as a put-down by the
  // player would.
  state.cursorColumn = 2;
  state.cursorRow = 2;
  EXPECT_TRUE(GridCellAction(record, state));
  EXPECT_EQ(record.cell(2, 2).shown, ' ');
  EXPECT_EQ(record.cell(2, 5).shown, 'T');
}

TEST(HintTest, FillerLetterEqualToNeededOneTakesUpperCell) {
  // Column 1: grid C, blank, F; pool order puts the filler C above the grid's C.
  AcrosticRecord record = testing::MakeAcrostic({"CAB", " DE", "FGH"}, "C", {{2, 1, 3}, {1, 2, 3}});
  ASSERT_EQ(record.cell(1, 5).shown, 'C');
  ASSERT_EQ(record.cell(1, 6).shown, 'C');
  // Both C's would fit square 1. The upper one is taken, so the origin is 5 even though the C in
  // row 6 is the one that belongs to the grid.
  EXPECT_EQ(ApplyHint(record), 1);
  EXPECT_EQ(record.cell(1, 1).origin, 5);
  EXPECT_EQ(record.cell(1, 5).shown, ' ');
  EXPECT_EQ(record.cell(1, 6).shown, 'C');
}

TEST(HintTest, PassesOverSquareWhoseLetterIsNotInItsPool) {
  AcrosticRecord record = testing::MakeAcrostic({"A", "B", "C"}, "", {{1, 2, 3}});
  PlayState state = StartOfPlay(record);
  // A from pool row 5 into square 2 (wrong): square 1 can no longer be hinted.
  ApplyMoveKey(record, state, kSpace);
  // From row 5 the two ups lead to row 3 and row 2, since row 4 is not used with three rows.
  for (uint8_t k : {kUp, kUp, kSpace}) ApplyMoveKey(record, state, k);
  ASSERT_EQ(record.cell(1, 2).shown, 'A');
  // The result is the column that was filled, not the row: square 1 lacks its A, square 2 is
  // occupied, so square 3 gets C from pool row 7 and the call returns 1.
  EXPECT_EQ(ApplyHint(record), 1);
  EXPECT_EQ(record.cell(1, 1).shown, ' ');
  EXPECT_EQ(record.cell(1, 3).shown, 'C');
  EXPECT_EQ(record.cell(1, 3).origin, 7);
  // Nothing left that can be hinted: nothing changes.
  AcrosticRecord before = record;
  // B is still in the pool, but its square is taken by A, and A is not in the pool for square 1,
  // so 0 comes back.
  EXPECT_EQ(ApplyHint(record), 0);
  EXPECT_TRUE(record == before);
}

TEST(HintTest, HeldLetterIsNotTakenAndStaysReturnable) {
  AcrosticRecord record = testing::MakeAcrostic({"A", "B", "C"}, "", {{1, 2, 3}});
  PlayState state = StartOfPlay(record);
  ApplyMoveKey(record, state, kSpace);  // A held from row 5
  // ApplyHint gets the record without the state and so cannot see the held letter. It passes over
  // square 1 because pool row 5 is empty while A is held, and fills square 2 with B from row 6.
  EXPECT_EQ(ApplyHint(record), 1);
  EXPECT_EQ(record.cell(1, 1).shown, ' ');
  EXPECT_EQ(record.cell(1, 2).shown, 'B');
  EXPECT_EQ(record.cell(1, 2).origin, 6);
  // Works only because the hint left pool row 5 alone; A needs that cell to go back to.
  EXPECT_TRUE(ReturnHeldLetter(record, state));
  EXPECT_EQ(record.cell(1, 5).shown, 'A');
}

TEST(HintTest, FullGridChangesNothing) {
  AcrosticRecord record = FourRowAcrostic();
  int filled = 0;
  while (ApplyHint(record) != 0) ++filled;
  // Four rows of eight squares less 11 blanks make 21 letters. Each successful hint fills one
  // empty square, so the loop ends when none is left.
  EXPECT_EQ(filled, 4 * 8 - 11);
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 8; ++c) {
      const puzzle::Cell& g = record.cell(c, r);
      EXPECT_EQ(g.shown, g.answer == ' ' ? kBlankSquare : g.answer);
    }
  // What is left in the pools spells the hidden phrase's letters.
  std::string left;
  // Read column by column, each from top to bottom. Column 1 has pool T N S H and uses T and N in
  // the grid, so it gives the S and H that start the phrase.
  for (int c = 1; c <= 8; ++c)
    for (int r = 5; r <= 8; ++r)
      if (record.cell(c, r).shown != ' ') left += static_cast<char>(record.cell(c, r).shown);
  EXPECT_EQ(left, "SHAKESPEARE");
}

TEST(HintTest, PoolSearchStopsAtLastPoolRowInUse) {
  AcrosticRecord record = testing::MakeAcrostic({"A", "B", "C"}, "", {{1, 2, 3}});
  // Row 8 is not a pool row of a three-row acrostic, whatever it holds.
  record.cell(1, 5).shown = ' ';
  // The A is moved from row 5 to row 8, so a search that ran through all four pool rows would
  // return 8 instead of 0. C in row 7 shows that the last row in use is still searched.
  record.cell(1, 8).shown = 'A';
  EXPECT_EQ(FindInPool(record, 1, 'A'), 0);
  EXPECT_EQ(FindInPool(record, 1, 'C'), 7);
}

}  // namespace
}  // namespace oq::player
