// Puzzle-file I/O on real files in a scratch directory: counting, reading,
// saving one record, the listing and the failures that stop the program.
#include "puzzle/puzzle_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "puzzle/globals.h"
#include "sample_records.h"
#include "support/scratch_dir.h"
#include "support/record_files.h"

namespace oq::puzzle {
namespace {

using oq::testing::Bytes;
using oq::testing::MakeAcrostic;

constexpr std::size_t kRec = format::kAcrosticSize;

AcrosticRecord Header(const std::string& author) {
  AcrosticRecord h;
  h.description = author;
  return h;
}

// A file of the given records, followed by `tail` stray bytes.
using oq::testing::FileOf;

std::vector<AcrosticRecord> Numbered(int acrostics) {
  std::vector<AcrosticRecord> records{Header("ANNE AUTHOR")};
  for (int i = 1; i <= acrostics; ++i)
    records.push_back(MakeAcrostic({"ABC", "D F", "GHI"}, "CLUE " + std::to_string(i)));
  return records;
}

class PuzzleFileTest : public oq::testing::ScratchDirTest {
 protected:
  void TearDown() override {
    ClosePuzzleFile();
    ScratchDirTest::TearDown();
  }
};

TEST_F(PuzzleFileTest, OpenReadsHeaderAndAuthorAndCountsWholeRecordsOnly) {
  WriteBytes("P.OQL", FileOf(Numbered(2), kRec - 1));
  OpenPuzzleFile("P.OQL");
  EXPECT_EQ(CurrentAuthorName(), "ANNE AUTHOR");
  EXPECT_EQ(WorkingRecord().columns, 0);
  EXPECT_EQ(AcrosticCount(), 2);

  ReadAcrostic(2);
  EXPECT_EQ(WorkingRecord().description.str(), "CLUE 2");
  // The incomplete record is never read.
  try {
    ReadAcrostic(3);
    FAIL() << "read past the last whole record";
  } catch (const platform::IoError& e) {
    EXPECT_EQ(e.Code(), platform::kDiskReadError);
  }
  EXPECT_EQ(ListAcrostics(), (std::vector<std::string>{"CLUE 1", "CLUE 2"}));
}

TEST_F(PuzzleFileTest, HeaderOnlyFileHoldsNoAcrostic) {
  WriteBytes("P.OQL", FileOf({Header("ME")}));
  OpenPuzzleFile("P.OQL");
  EXPECT_EQ(AcrosticCount(), 0);
  EXPECT_TRUE(ListAcrostics().empty());
}

// A file whose size no puzzle file has is refused and left closed, however
// sparse a large one is on disk; one that is not there stops the program.
TEST_F(PuzzleFileTest, FilesOfNoPuzzleFilesSizeAreRefused) {
  struct Case {
    const char* what;
    std::size_t length;  // bytes, or npos for no file
    bool opened;
  };
  const Case cases[] = {
      {"empty file", 0, false},
      {"shorter than one record", kRec - 1, false},
      {"a header", kRec, true},
      {"a header and 200 acrostics and a piece", 201 * kRec + kRec - 1, true},
      {"201 acrostics", 202 * kRec, false},
      {"2 GB", std::size_t{2} << 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove("P.OQL");
    WriteBytes("P.OQL", FileOf({Header("ME")}));
    std::filesystem::resize_file("P.OQL", c.length);
    EXPECT_EQ(OpenPuzzleFile("P.OQL"), c.opened);
    EXPECT_EQ(PuzzleFileHandle().IsOpen(), c.opened);
    if (c.opened) {
      EXPECT_LE(AcrosticCount(), kMaxAcrostics);
      EXPECT_EQ(CurrentAuthorName(), "ME");
    }
    ClosePuzzleFile();
  }
  std::remove("P.OQL");
  try {
    OpenPuzzleFile("P.OQL");
    ADD_FAILURE() << "a missing file opened";
  } catch (const platform::IoError& e) {
    EXPECT_EQ(e.Code(), platform::kFileNotFound);
  }
}

TEST_F(PuzzleFileTest, OpenFindsTheFileWhateverTheCaseOfItsName) {
  WriteBytes("mine.oql", FileOf(Numbered(1)));
  OpenPuzzleFile("MINE.OQL");
  EXPECT_EQ(AcrosticCount(), 1);
}

TEST_F(PuzzleFileTest, WriteReplacesOneRecordAndNothingElse) {
  // Random bytes everywhere, so that any stray write or re-encoding shows.
  Bytes original(4 * kRec + 100);
  std::mt19937 gen(42);
  for (auto& b : original) b = static_cast<uint8_t>(gen());
  WriteBytes("P.OQL", original);

  OpenPuzzleFile("P.OQL");
  ReadAcrostic(2);
  WorkingRecord().cell(1, 1).shown = 'X';
  WorkingRecord().cell(1, 1).origin = 5;
  EXPECT_EQ(WriteAcrostic(2).outcome, platform::Replacement::kDone);

  Bytes after = ReadBytes("P.OQL");
  ASSERT_EQ(after.size(), original.size());
  AcrosticBytes expected = EncodeAcrostic(WorkingRecord());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), after.begin() + 2 * kRec));
  EXPECT_TRUE(std::equal(original.begin(), original.begin() + 2 * kRec, after.begin()));
  EXPECT_TRUE(std::equal(original.begin() + 3 * kRec, original.end(), after.begin() + 3 * kRec));
  // Only the two fields changed within the record itself.
  std::size_t cellAt = 2 * kRec + 55;
  for (std::size_t i = 2 * kRec; i < 3 * kRec; ++i) {
    if (i == cellAt + 3 || i == cellAt + 4 || i == cellAt + 5) continue;
    ASSERT_EQ(after[i], original[i]) << "byte " << i - 2 * kRec;
  }

  // The handle is on the new file and reads the saved record back.
  ReadAcrostic(2);
  EXPECT_EQ(WorkingRecord().cell(1, 1).shown, 'X');
}

TEST_F(PuzzleFileTest, WriteNeverGrowsTheFile) {
  WriteBytes("P.OQL", FileOf(Numbered(2), 10));
  OpenPuzzleFile("P.OQL");
  for (int n : {3, 4, -1}) {
    try {
      WriteAcrostic(n);
      ADD_FAILURE() << "wrote record " << n;
    } catch (const platform::IoError& e) {
      EXPECT_EQ(e.Code(), platform::kDiskWriteError);
    }
  }
  EXPECT_EQ(ReadBytes("P.OQL"), FileOf(Numbered(2), 10));
}

TEST_F(PuzzleFileTest, ListingOffersAllTwoHundredInFileOrder) {
  WriteBytes("P.OQL", FileOf(Numbered(200)));
  ASSERT_TRUE(OpenPuzzleFile("P.OQL"));
  EXPECT_EQ(AcrosticCount(), 200);
  std::vector<std::string> list = ListAcrostics();
  ASSERT_EQ(list.size(), 200u);
  EXPECT_EQ(list.front(), "CLUE 1");
  EXPECT_EQ(list.back(), "CLUE 200");
  EXPECT_EQ(WorkingRecord().description.str(), "CLUE 200");
}

TEST(RestoreStartPositionTest, BringsBackTheStartOfAPlayedThreeRowAcrostic) {
  AcrosticRecord fresh = MakeAcrostic({"AB CD", "EFG H", "IJKLM"});
  // Left-overs outside the used rows and columns, as an edited record has.
  for (int c = 1; c <= 6; ++c) {
    fresh.cell(c, 4) = Cell{1, 2, 'R', 'S', 7, 1};
    fresh.cell(c, 8) = Cell{3, 4, 'T', 'U', 8, 1};
  }
  fresh.cell(6, 1) = Cell{9, 9, 'V', 'W', 6, 1};

  AcrosticRecord played = fresh;
  played.cell(1, 1).shown = 'A';
  played.cell(1, 1).origin = 5;
  played.cell(1, 5).shown = ' ';
  played.cell(2, 3).shown = 'X';  // a wrong letter
  played.cell(2, 3).origin = 7;
  played.cell(2, 7).shown = ' ';
  played.cell(2, 3).highlight = 1;

  AcrosticRecord restored = played;
  RestoreStartPosition(restored);
  for (int c = 1; c <= 5; ++c)
    for (int r : {1, 2, 3, 5, 6, 7}) EXPECT_EQ(restored.cell(c, r).shown, fresh.cell(c, r).shown) << c << "," << r;
  // Only `shown` changes: the origin and the highlight stay.
  EXPECT_EQ(restored.cell(2, 3).origin, 7);
  EXPECT_EQ(restored.cell(2, 3).highlight, 1);
  // Row 4, row 8 and column 6 are not touched.
  for (int c = 1; c <= 6; ++c) {
    EXPECT_EQ(restored.cell(c, 4), played.cell(c, 4));
    EXPECT_EQ(restored.cell(c, 8), played.cell(c, 8));
  }
  EXPECT_EQ(restored.cell(6, 1), played.cell(6, 1));
}

TEST(RestoreStartPositionTest, DamagedSizesStayInsideTheRecord) {
  struct Case {
    int16_t columns, rows;
    int lastColumn, lastRow;  // the last grid square that is reset, 0 for none
  };
  const Case cases[] = {{100, 9, 38, 4}, {-1, 3, 0, 0}, {5, -4, 0, 0}, {32767, 32767, 38, 4}};
  for (const Case& c : cases) {
    AcrosticRecord r;
    for (auto& column : r.cells)
      for (Cell& cell : column) cell.shown = 'Z';
    r.columns = c.columns;
    r.rows = c.rows;
    RestoreStartPosition(r);  // answers are 0, so a reset square shows a space
    if (c.lastColumn == 0) {
      EXPECT_EQ(r.cell(1, 1).shown, 'Z');
    } else {
      EXPECT_EQ(r.cell(c.lastColumn, c.lastRow).shown, ' ');
      EXPECT_EQ(r.cell(c.lastColumn, 4 + c.lastRow).shown, 0);
    }
  }
}

}  // namespace
}  // namespace oq::puzzle
