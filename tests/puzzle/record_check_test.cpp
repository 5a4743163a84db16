// Damaged records the player must refuse, and the sound ones it must take.
#include "puzzle/record_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sample_records.h"

namespace oq::puzzle {
namespace {

using oq::testing::MakeAcrostic;

// The plain samples cover both ends of the accepted sizes: three and four rows, one and 38
// columns. At 38 columns MakeAcrostic puts the first square at screen column 3 and the last at 77,
// so the widest grid still fits on an 80-column screen.
TEST(RecordCheckTest, SoundRecordsPass) {
  EXPECT_TRUE(CheckAcrostic(MakeAcrostic({"AB C", "D EF", "GHIJ"})).ok());
  EXPECT_TRUE(CheckAcrostic(MakeAcrostic({"A", "B", "C", "D"})).ok());
  AcrosticRecord wide = MakeAcrostic({std::string(38, 'W'), std::string(38, 'X'), std::string(38, 'Y')});
  EXPECT_TRUE(CheckAcrostic(wide).ok());

  // Mid-play: placed letters naming pool rows 5..7 of a three-row grid.
  AcrosticRecord played = MakeAcrostic({"AB C", "D EF", "GHIJ"});
  played.cell(1, 1).shown = 'A';
  played.cell(1, 1).origin = 5;
  // The answer here is 'J', and pool cell (4, 7) still shows 'J', yet the record must pass: a
  // wrong letter, or one that differs from the pool cell it names, is not damage.
  played.cell(4, 3).shown = 'Q';
  played.cell(4, 3).origin = 7;
  // A hint may fill a square when the pool lacks its letter: origin 0.
  played.cell(3, 2).shown = 'E';
  played.cell(3, 2).origin = 0;
  // Left-overs outside the used area are nobody's business.
  played.cell(1, 4) = Cell{0, 0, 'X', 'X', 99, 0};
  // The grid has four columns, so column 5 is outside it. The same screen position 200 inside the
  // grid would count as off screen.
  played.cell(5, 1) = Cell{200, 200, 'X', 'X', -1, 0};
  EXPECT_TRUE(CheckAcrostic(played).ok());
}

TEST(RecordCheckTest, DamagedRecordsFailWithTheirFault) {
  struct Case {
    const char* what;
    std::function<void(AcrosticRecord&)> damage;
    RecordFault fault;
    // Where the fault is expected, or 0, 0 when it concerns the whole record. Pool cells are
    // reported by their row in the record, so the third pool row is 7.
    int column, row;
  };
  // Most values lie just past a limit: rows 2 and 5 around 3 to 4, columns 0 and 39 around 1 to
  // 38, screen positions 0, 81 and 26 around 80 by 25.
  const Case cases[] = {
      {"two rows", [](AcrosticRecord& r) { r.rows = 2; }, RecordFault::kRows, 0, 0},
      {"five rows", [](AcrosticRecord& r) { r.rows = 5; }, RecordFault::kRows, 0, 0},
      {"no columns", [](AcrosticRecord& r) { r.columns = 0; }, RecordFault::kColumns, 0, 0},
      {"39 columns", [](AcrosticRecord& r) { r.columns = 39; }, RecordFault::kColumns, 0, 0},
      {"negative columns", [](AcrosticRecord& r) { r.columns = -3; }, RecordFault::kColumns, 0, 0},
      {"description length", [](AcrosticRecord& r) { r.description.length = 51; },
       RecordFault::kTextLength, 0, 0},
      {"grid square at column 0", [](AcrosticRecord& r) { r.cell(2, 1).screenColumn = 0; },
       RecordFault::kOffScreen, 2, 1},
      {"pool cell at column 81", [](AcrosticRecord& r) { r.cell(4, 7).screenColumn = 81; },
       RecordFault::kOffScreen, 4, 7},
      {"pool cell at row 26", [](AcrosticRecord& r) { r.cell(3, 5).screenRow = 26; },
       RecordFault::kOffScreen, 3, 5},
      {"grid square at row 0", [](AcrosticRecord& r) { r.cell(1, 3).screenRow = 0; },
       RecordFault::kOffScreen, 1, 3},
      {"origin below the grid",
       [](AcrosticRecord& r) {
         // The origin cases show the square's own answer, so that the origin is the only thing
         // wrong.
         r.cell(1, 2).shown = 'D';
         r.cell(1, 2).origin = -1;
       },
       RecordFault::kBadOrigin, 1, 2},
      {"origin in the grid",
       [](AcrosticRecord& r) {
         r.cell(2, 1).shown = 'B';
         r.cell(2, 1).origin = 4;
       },
       RecordFault::kBadOrigin, 2, 1},
      {"origin in the unused pool row",
       [](AcrosticRecord& r) {
         r.cell(4, 3).shown = 'J';
         // Row 8 would be the pool row of a fourth grid row; with three rows the pool ends at 7.
         r.cell(4, 3).origin = 8;
       },
       RecordFault::kBadOrigin, 4, 3},
      {"origin past the cells",
       [](AcrosticRecord& r) {
         r.cell(4, 3).shown = 'J';
         r.cell(4, 3).origin = 300;
       },
       RecordFault::kBadOrigin, 4, 3},
  };
  for (const Case& c : cases) {
    // Each case damages a fresh record, since the change is made in place and would otherwise
    // carry over to the next case.
    AcrosticRecord r = MakeAcrostic({"AB C", "D EF", "GHIJ"});
    c.damage(r);
    RecordCheck check = CheckAcrostic(r);
    EXPECT_EQ(check.fault, c.fault) << c.what << ": " << check.Reason();
    EXPECT_EQ(check.column, c.column) << c.what;
    EXPECT_EQ(check.row, c.row) << c.what;
    EXPECT_FALSE(check.ok()) << c.what;
  }
}

}  // namespace
}  // namespace oq::puzzle
