// Damaged working files through what the creator does with them on Quit
// (compaction, then the puzzle-file build) and every damaged record through
// the routines that rebuild an acrostic from its fields (layout, grid, pools,
// filler row, the copy the screens draw from). Nothing may throw or reach
// outside a field; the files that come out must be exactly the records kept,
// and a layout that succeeds on damaged lines must still give a record the
// player's check accepts. Seeded, so every failure names a case that comes
// back; run under the sanitizer build for the reads nothing else would see.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "compose/add_steps.h"
#include "compose/column_pools.h"
#include "compose/puzzle_build.h"
#include "compose/quotation_layout.h"
#include "compose/random_generator.h"
#include "platform/runtime_error.h"
#include "support/scratch_dir.h"
#include "support/seeded_random.h"
#include "puzzle/globals.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/record_check.h"
#include "puzzle/work_file.h"
#include "work_file_run.h"
#include "support/record_files.h"

namespace oq::compose {
namespace {

using Bytes = std::vector<uint8_t>;
using oq::testing::Rng;
using puzzle::WorkRecord;
namespace format = puzzle::format;

constexpr std::size_t kWork = format::kWorkSize;
constexpr std::size_t kPuzzle = format::kAcrosticSize;
constexpr const char kWorkName[] = "HOSTILE.oqs";
constexpr const char kPuzzleName[] = "HOSTILE.OQL";

// ---- Sound working records, made by the creator's own steps --------------

WorkRecord Composed(const std::string& line1, const std::string& line2, const std::string& clue) {
  WorkRecord probe;
  EXPECT_EQ(LayOutLines(line1, line2, probe), kLayoutDone) << line1 << " / " << line2;
  BuildGridCells(probe);
  EntryFields entry;
  entry.quoteLine1 = line1;
  entry.quoteLine2 = line2;
  entry.description = clue;
  entry.phrase = std::string(static_cast<std::size_t>(BlankCount(probe)), 'Q');
  entry.sentence = "find the hidden word.";
  WorkRecord work;
  EntryRefusal error;
  EXPECT_TRUE(ComposeEntry(entry, work, error)) << error.message;
  return work;
}

std::vector<WorkRecord> SoundRecords() {
  WorkRecord header;
  header.acrostic.description = "ANNE AUTHOR";
  WorkRecord gone = Composed("A STITCH IN TIME SAVES NINE SO THEY", "SAY", "DELETED ONE");
  gone.deleted = 1;
  return {header,
          Composed("NO MAN IS AN ISLAND ENTIRE OF ITSELF EVERY", "MAN IS A PIECE", "THREE ROWS"),
          Composed("ALL THE WORLD IS A STAGE AND ALL THE MEN AND", "WOMEN MERELY PLAYERS THEY HAVE EXITS", "FOUR ROWS"),
          gone,
          Composed("TO BE OR NOT TO BE THAT IS THE QUESTION", "", "ONE LINE TYPED")};
}

using oq::testing::FileOf;

WorkRecord RecordIn(const Bytes& file, std::size_t n) { return puzzle::DecodeWork(file.data() + n * kWork); }

bool Exists(const std::string& name) { return std::filesystem::exists(name); }

struct HostileWork {
  std::string what;
  Bytes bytes;
};

class HostileWorkFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() { puzzle::ResetSharedData(); }

  void Run(const HostileWork& file) {
    SCOPED_TRACE(file.what);
    ++cases_;
    Reset();
    for (const char* name : {kWorkName, kPuzzleName}) std::filesystem::remove(name);
    oq::testing::WriteFileBytes(kWorkName, file.bytes);
    // A puzzle file from an earlier build, to be replaced or removed.
    oq::testing::WriteFileBytes(kPuzzleName, Bytes(1000, 0xEE));

    QuitOn(file);
    const std::size_t whole = file.bytes.size() / kWork;
    for (std::size_t n = 0; n < whole; ++n) RebuildRecord(RecordIn(file.bytes, n), n);
  }

  // Compaction and build as Quit runs them, then the result as a player would
  // open it.
  void QuitOn(const HostileWork& file) {
    const testing::ExpectedQuit expected = testing::ExpectQuit(file.bytes);
    try {
      QuitWorkFile(kWorkName, LookAtPuzzleFile(kWorkName));
      puzzle::CloseWorkFile();
    } catch (const platform::IoError& e) {
      ADD_FAILURE() << "Quit stopped with runtime error " << e.Code();
      return;
    } catch (const std::exception& e) {
      ADD_FAILURE() << "Quit threw: " << e.what();
      return;
    }
    if (expected.filesGone) {
      EXPECT_FALSE(Exists(kWorkName)) << "a working file without acrostics stays";
      EXPECT_FALSE(Exists(kPuzzleName)) << "a puzzle file without acrostics stays";
      return;
    }
    EXPECT_TRUE(oq::testing::ReadFileBytes(kWorkName) == expected.work) << "compaction did not keep exactly the kept records";
    EXPECT_TRUE(oq::testing::ReadFileBytes(kPuzzleName) == expected.puzzle) << "the puzzle file is not the kept acrostics";
    EXPECT_FALSE(Exists("HOSTILE.TMP"));
    EXPECT_FALSE(Exists("HOSTILE.OQL.TMP"));

    const int acrostics = static_cast<int>(expected.puzzle.size() / kPuzzle) - 1;
    try {
      puzzle::OpenPuzzleFile(kPuzzleName);
      EXPECT_EQ(puzzle::AcrosticCount(), acrostics);
      EXPECT_EQ(static_cast<int>(puzzle::ListAcrostics().size()), std::min(acrostics, 200));
      puzzle::ClosePuzzleFile();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the built puzzle file does not open: " << e.what();
    }
  }

  void RebuildRecord(const WorkRecord& damaged, std::size_t n) {
    const testing::Rebuilt rebuilt = testing::RebuildRecord(damaged);
    EXPECT_EQ(rebuilt.problem, "") << "record " << n;
    if (rebuilt.laidOut) ++laidOut_;
  }

  void RunAll(const std::vector<HostileWork>& files) {
    for (const HostileWork& f : files) {
      Run(f);
      if (HasFatalFailure()) return;
    }
  }

  oq::testing::ScratchDir scratch_{/*inMemory=*/true};
  int cases_ = 0;
  int laidOut_ = 0;
};

// The baseline: the sound file keeps its records but the deleted one, and
// each record lays out again.
TEST_F(HostileWorkFilesTest, SoundFileIsKeptAndRebuilt) {
  const Bytes sound = FileOf(SoundRecords());
  Run({"sound", sound});
  EXPECT_EQ(laidOut_, 4) << "every acrostic of the sound file lays out again";
  EXPECT_EQ(testing::ExpectQuit(sound).work.size(), 4 * kWork);
}

// One field at a time set to what the creator never writes.
TEST_F(HostileWorkFilesTest, DamagedFields) {
  using Damage = std::function<void(WorkRecord&)>;
  std::vector<std::pair<std::string, Damage>> rows;
  for (int v : {51, 127, 255}) {
    rows.push_back({"quotation line lengths " + std::to_string(v), [v](WorkRecord& w) {
                      w.quoteLine1.length = static_cast<uint8_t>(v);
                      w.quoteLine2.length = static_cast<uint8_t>(v);
                    }});
    rows.push_back({"text lengths " + std::to_string(v), [v](WorkRecord& w) {
                      for (auto& line : w.layoutLines) line.length = static_cast<uint8_t>(v);
                      w.hiddenPhrase.length = static_cast<uint8_t>(v);
                      w.acrostic.description.length = static_cast<uint8_t>(v);
                      w.acrostic.completionSentence.length = static_cast<uint8_t>(v);
                    }});
  }
  for (int v : {-32768, -1, 0, 1, 2, 5, 8, 9, 32767})
    rows.push_back({"rows " + std::to_string(v), [v](WorkRecord& w) { w.acrostic.rows = static_cast<int16_t>(v); }});
  for (int v : {-32768, -1, 0, 31, 38, 39, 255, 32767})
    rows.push_back({"columns " + std::to_string(v),
                    [v](WorkRecord& w) { w.acrostic.columns = static_cast<int16_t>(v); }});
  for (int v : {-32768, -1, 39, 255, 32767})
    rows.push_back({"filler count " + std::to_string(v),
                    [v](WorkRecord& w) { w.acrostic.fillerCount = static_cast<int16_t>(v); }});
  rows.push_back({"quotation of control bytes and blocks", [](WorkRecord& w) {
                    const uint8_t odd[] = {0, 7, 8, 10, 13, 27, 127, 219, 255, ' '};
                    w.quoteLine1.length = 50;
                    w.quoteLine2.length = 50;
                    for (int i = 0; i < 50; ++i) {
                      w.quoteLine1.bytes[i] = odd[i % 10];
                      w.quoteLine2.bytes[i] = static_cast<uint8_t>(i % 3 ? 'A' + i % 26 : ' ');
                    }
                  }});
  rows.push_back({"quotation all spaces", [](WorkRecord& w) {
                    w.quoteLine1 = std::string(50, ' ');
                    w.quoteLine2 = std::string(50, ' ');
                  }});
  rows.push_back({"quotation of single letters", [](WorkRecord& w) {
                    std::string s;
                    while (s.size() < 49) s += "A ";
                    w.quoteLine1 = s;
                    w.quoteLine2 = s;
                  }});
  rows.push_back({"quotation of one long word", [](WorkRecord& w) {
                    w.quoteLine1 = std::string(50, 'W');
                    w.quoteLine2 = std::string(50, 'W');
                  }});
  rows.push_back({"layout lines full of spaces", [](WorkRecord& w) {
                    for (auto& line : w.layoutLines) line = std::string(38, ' ');
                    w.acrostic.rows = 4;
                    w.acrostic.columns = 38;
                  }});
  rows.push_back({"hidden phrase of spaces and controls", [](WorkRecord& w) {
                    w.hiddenPhrase.length = 38;
                    for (int i = 0; i < 38; ++i) w.hiddenPhrase.bytes[i] = static_cast<uint8_t>(i % 2 ? ' ' : i);
                  }});
  for (int v : {1, 0x20, 0x7F, 0xFF})
    rows.push_back({"deleted mark " + std::to_string(v), [v](WorkRecord& w) { w.deleted = static_cast<uint8_t>(v); }});
  rows.push_back({"every cell wild", [](WorkRecord& w) {
                    for (auto& column : w.acrostic.cells)
                      for (puzzle::Cell& c : column) c = puzzle::Cell{255, 0, 0, 255, -32768, 255};
                    for (puzzle::Cell& c : w.acrostic.fillerRow) c = puzzle::Cell{0, 255, 13, 10, 32767, 1};
                  }});

  const std::vector<WorkRecord> sound = SoundRecords();
  std::vector<HostileWork> files;
  for (const auto& [what, damage] : rows)
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
      std::vector<WorkRecord> records = sound;
      damage(records[n]);
      files.push_back({what + " in record " + std::to_string(n), FileOf(records)});
    }
  // Every acrostic marked deleted but the header marked too: the header is
  // never dropped, so nothing is left and both files go.
  std::vector<WorkRecord> allGone = sound;
  for (WorkRecord& w : allGone) w.deleted = 0xFF;
  files.push_back({"every record marked deleted", FileOf(allGone)});
  RunAll(files);
}

TEST_F(HostileWorkFilesTest, RandomByteFlipsAndRecords) {
  Rng rng(5151);
  const Bytes sound = FileOf(SoundRecords());
  std::vector<HostileWork> files;
  for (int i = 0; i < 120; ++i) {
    Bytes file = sound;
    const int flips = rng.Between(1, 24);
    std::ostringstream what;
    what << "flips #" << i << ":";
    for (int k = 0; k < flips; ++k) {
      // Half the flips in the fields before the acrostic, which the layout
      // reads, the rest anywhere.
      const std::size_t n = static_cast<std::size_t>(rng.Below(5));
      const std::size_t at = n * kWork + static_cast<std::size_t>(
                                             k % 2 ? rng.Below(static_cast<int>(kWork))
                                                   : rng.Below(static_cast<int>(format::kEmbeddedAcrostic + 4)));
      const uint8_t mask = static_cast<uint8_t>(1u << rng.Below(8));
      file[at] ^= mask;
      what << " " << at << "^" << static_cast<int>(mask);
    }
    files.push_back({what.str(), file});
  }
  for (int i = 0; i < 40; ++i) {
    Bytes file = sound;
    const std::size_t n = static_cast<std::size_t>(rng.Below(5));
    for (std::size_t k = 0; k < kWork; ++k) file[n * kWork + k] = rng.Byte();
    // Half of them kept, so they reach the puzzle file too.
    if (i % 2 == 0) file[n * kWork + format::kDeleted] = 0;
    files.push_back({"random record #" + std::to_string(i) + " at " + std::to_string(n), file});
  }
  // Quotation lines of random printable words, which the layout takes much
  // further than random bytes do.
  for (int i = 0; i < 40; ++i) {
    std::vector<WorkRecord> records = SoundRecords();
    WorkRecord& w = records[static_cast<std::size_t>(1 + rng.Below(4))];
    for (auto* line : {&w.quoteLine1, &w.quoteLine2}) {
      std::string s;
      const int length = rng.Between(0, 50);
      while (static_cast<int>(s.size()) < length)
        s += rng.Below(4) == 0 ? ' ' : static_cast<char>(rng.Below(5) == 0 ? rng.Byte() : 'A' + rng.Below(26));
      *line = s;
    }
    w.hiddenPhrase.length = static_cast<uint8_t>(rng.Between(0, 38));
    files.push_back({"random quotation #" + std::to_string(i), FileOf(records)});
  }
  RunAll(files);
  EXPECT_GT(laidOut_, 100) << "too few damaged records got through the layout to test the builds";
}

// Files cut short: an incomplete last record is not a record, and a file
// without a whole acrostic leaves nothing behind.
TEST_F(HostileWorkFilesTest, TruncatedFiles) {
  const Bytes sound = FileOf(SoundRecords());
  std::vector<HostileWork> files;
  for (std::size_t length : {std::size_t{0}, std::size_t{1}, kWork - 1, kWork, kWork + 1, 2 * kWork - 1, 2 * kWork,
                             2 * kWork + 258, 3 * kWork + 2760, 4 * kWork + 2799})
    files.push_back({"cut to " + std::to_string(length), Bytes(sound.begin(), sound.begin() + length)});
  files.push_back({"one byte too many", [&] { Bytes b = sound; b.push_back(0); return b; }()});
  RunAll(files);
}

}  // namespace
}  // namespace oq::compose
