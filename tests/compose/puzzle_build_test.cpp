// Compaction and the puzzle-file build on real files, including failures
// forced halfway through: the author's files must come out whole either way.
#include "compose/puzzle_build.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "puzzle/sample_records.h"
#include "platform/files/temporary_files.h"
#include "support/faulty_files.h"
#include "support/scratch_dir.h"
#include "puzzle/globals.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/work_file.h"
#include "support/record_files.h"

namespace oq::compose {
namespace {

using oq::testing::Bytes;
using puzzle::WorkRecord;

constexpr std::size_t kWork = puzzle::format::kWorkSize;
constexpr std::size_t kPuzzle = puzzle::format::kAcrosticSize;

WorkRecord Header(const std::string& author) {
  WorkRecord w;
  w.acrostic.description = author;
  return w;
}

WorkRecord Acrostic(const std::string& description, uint8_t deleted = 0) {
  WorkRecord w;
  w.quoteLine1 = "NO MAN IS";
  w.quoteLine2 = "AN ISLAND";
  w.layoutLines[0] = "NO MAN";
  w.layoutLines[1] = "IS AN ";
  w.layoutLines[2] = "ISLAND";
  w.acrostic = oq::testing::MakeAcrostic({"NO MAN", "IS AN ", "ISLAND"}, description, "ENTIRE OF ITSELF");
  w.acrostic.fillerCount = 3;
  w.hiddenPhrase = "QQQ";
  w.deleted = deleted;
  return w;
}

using oq::testing::FileOf;

// The temporaries beside the files: every name that starts with ".".
std::vector<std::string> Hidden() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (entry.path().filename().string()[0] == '.') names.push_back(entry.path().filename().string());
  return names;
}

// Bytes 258..2759 of every working record, which is what the puzzle file holds.
Bytes PuzzleOf(const std::vector<WorkRecord>& records) {
  Bytes out;
  for (const WorkRecord& r : records) {
    puzzle::WorkBytes b = puzzle::EncodeWork(r);
    out.insert(out.end(), b.begin() + 258, b.begin() + 2760);
  }
  return out;
}

class PuzzleBuildTest : public oq::testing::ScratchDirTest {
 protected:
  void TearDown() override {
    puzzle::CloseWorkFile();
    puzzle::ClosePuzzleFile();
    ScratchDirTest::TearDown();
  }

  // Quit as the creator does it: compact, then build while an acrostic is
  // left, the puzzle file as it is now being the one seen when the working
  // file was opened.
  static QuitResult Quit(const std::string& name) {
    const QuitResult result = QuitWorkFile(name, LookAtPuzzleFile(name));
    puzzle::CloseWorkFile();
    return result;
  }
};

TEST(CopyToAcrosticRecordTest, CopiesTheSixFieldsAndLeavesTheRestAlone) {
  puzzle::AcrosticRecord& shared = puzzle::WorkingRecord();
  shared = puzzle::AcrosticRecord{};
  shared.fillerCount = 77;
  shared.description = std::string(40, 'x');
  shared.completionSentence = std::string(50, 'y');

  WorkRecord& w = puzzle::WorkRecordBuffer();
  w = Acrostic("SHORT");
  w.acrostic.cell(38, 8) = puzzle::Cell{1, 2, 'L', 'M', -9, 1};  // beyond the used area too
  w.acrostic.fillerRow[37] = puzzle::Cell{3, 4, 'N', 'O', 5, 1};
  w.acrostic.completionSentence.length = 200;                    // damaged: cut to capacity

  CopyToAcrosticRecord();
  EXPECT_EQ(shared.rows, 3);
  EXPECT_EQ(shared.columns, 6);
  EXPECT_EQ(shared.description.str(), "SHORT");
  EXPECT_EQ(shared.description.bytes[5], 'x');
  EXPECT_EQ(shared.description.bytes[39], 'x');
  EXPECT_EQ(shared.cells, w.acrostic.cells);
  EXPECT_EQ(shared.completionSentence.length, 50);
  EXPECT_EQ(shared.completionSentence.str(), w.acrostic.completionSentence.str());
  EXPECT_EQ(shared.fillerRow, w.acrostic.fillerRow);
  EXPECT_EQ(shared.fillerCount, 77);
}

TEST(PuzzleBuildNamesTest, TakeThePartBeforeTheFirstDot) {
  EXPECT_EQ(PuzzleFileName("PUZ.oqs"), "PUZ.OQL");
  EXPECT_EQ(PuzzleFileName("my.old.oqs"), "my.OQL");
  EXPECT_EQ(PuzzleFileName("NODOT"), "NODOT.OQL");
}

TEST_F(PuzzleBuildTest, DeletedMiddleAcrosticIsDroppedFromBothFiles) {
  std::vector<WorkRecord> records = {Header("ANNE"), Acrostic("ONE"), Acrostic("TWO", 1), Acrostic("THREE")};
  records[3].acrostic.description = "3";  // shorter than the one before: no tail may carry over
  WriteBytes("W.oqs", FileOf(records));
  WriteBytes("W.OQL", Bytes(5 * kPuzzle, 0xEE));  // an older, longer puzzle file

  puzzle::OpenWorkFile("W.oqs");
  EXPECT_EQ(CompactWorkFile("W.oqs", LookAtPuzzleFile("W.oqs")), Compacted::kCompacted);
  std::vector<WorkRecord> live = {records[0], records[1], records[3]};
  EXPECT_EQ(ReadBytes("W.oqs"), FileOf(live));
  EXPECT_EQ(Hidden(), std::vector<std::string>{});
  ASSERT_TRUE(puzzle::WorkFileHandle().IsOpen());
  EXPECT_EQ(puzzle::WorkFileHandle().Position(), 0);

  EXPECT_EQ(BuildPuzzleFile("W.OQL"), 0);
  EXPECT_EQ(ReadBytes("W.OQL"), PuzzleOf(live));
  EXPECT_EQ(Hidden(), std::vector<std::string>{});
  EXPECT_FALSE(puzzle::PuzzleFileHandle().IsOpen());
  EXPECT_EQ(puzzle::WorkFileHandle().Position(), 3);

  // The player sees the author and the two acrostics in order.
  puzzle::OpenPuzzleFile("W.OQL");
  EXPECT_EQ(puzzle::CurrentAuthorName(), "ANNE");
  EXPECT_EQ(puzzle::ListAcrostics(), (std::vector<std::string>{"ONE", "3"}));
}

TEST_F(PuzzleBuildTest, NoAcrosticLeftRemovesBothFiles) {
  const std::vector<std::vector<WorkRecord>> cases = {
      {Header("ANNE")},
      {Header("ANNE"), Acrostic("ONE", 1), Acrostic("TWO", 1)},
  };
  for (const auto& records : cases) {
    WriteBytes("W.oqs", FileOf(records));
    WriteBytes("W.OQL", Bytes(2 * kPuzzle, 0));
    puzzle::OpenWorkFile("W.oqs");
    Quit("W.oqs");
    EXPECT_FALSE(Exists("W.oqs")) << records.size() << " records";
    EXPECT_FALSE(Exists("W.OQL")) << records.size() << " records";
    EXPECT_EQ(Hidden(), std::vector<std::string>{});
    EXPECT_FALSE(puzzle::WorkFileHandle().IsOpen());
  }
}

TEST_F(PuzzleBuildTest, RebuildBringsASavedPositionBackToTheStart) {
  std::vector<WorkRecord> records = {Header("ANNE"), Acrostic("ONE")};
  WriteBytes("W.oqs", FileOf(records));
  puzzle::OpenWorkFile("W.oqs");
  Quit("W.oqs");

  puzzle::OpenPuzzleFile("W.OQL");
  puzzle::ReadAcrostic(1);
  puzzle::WorkingRecord().cell(1, 1).shown = 'N';
  puzzle::WorkingRecord().cell(1, 1).origin = 5;
  puzzle::WriteAcrostic(1);
  puzzle::ClosePuzzleFile();
  ASSERT_NE(ReadBytes("W.OQL"), PuzzleOf(records));

  puzzle::OpenWorkFile("W.oqs");
  Quit("W.oqs");
  EXPECT_EQ(ReadBytes("W.OQL"), PuzzleOf(records));
}

TEST_F(PuzzleBuildTest, WorkingFileNamedLikeItsPuzzleFileIsRefusedNotOverwritten) {
  Bytes original = FileOf({Header("ANNE"), Acrostic("ONE")});
  WriteBytes("W.OQL", original);
  puzzle::OpenWorkFile("W.OQL");
  EXPECT_THROW(BuildPuzzleFile("W.OQL"), platform::IoError);
  EXPECT_EQ(ReadBytes("W.OQL"), original);
}

// A new name has reached the disk only when its directory has: each step of
// Quit that puts a file in place (the compaction swaps the working file it
// opened out, the build renames over the puzzle file) is followed by a flush
// of the directory before the next step.
TEST_F(PuzzleBuildTest, EveryFilePutInPlaceIsFlushedWithItsDirectory) {
  WriteBytes("W.oqs", FileOf({Header("ANNE"), Acrostic("ONE", 1), Acrostic("TWO")}));
  puzzle::OpenWorkFile("W.oqs");
  oq::testing::FaultyFiles files;
  Quit("W.oqs");
  const std::vector<oq::testing::FileCallInfo>& log = files.Log();
  const auto placing = [](const oq::testing::FileCallInfo& call) {
    return call.call == oq::testing::FileCall::kRename || call.call == oq::testing::FileCall::kExchange;
  };
  std::vector<std::string> placed;
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (!placing(log[i])) continue;
    placed.push_back(log[i].to);
    bool flushed = false;
    for (std::size_t j = i + 1; j < log.size() && !placing(log[j]); ++j)
      flushed = flushed || (log[j].call == oq::testing::FileCall::kFlush && log[j].name == ".");
    EXPECT_TRUE(flushed) << "no directory flush after " << log[i].Text() << " to " << log[i].to;
  }
  EXPECT_EQ(placed, (std::vector<std::string>{"W.oqs", "W.OQL"}));
  EXPECT_EQ(ReadBytes("W.OQL"), PuzzleOf({Header("ANNE"), Acrostic("TWO")}));
}

// Failures forced at each step that can fail halfway. Every step that puts a
// file in place (a rename, or the compaction's exchange) is also watched: at
// that moment the old file must still be whole beside the complete new one,
// which is what makes that step the only point of change.
TEST_F(PuzzleBuildTest, FailureHalfwayLeavesTheOldFilesWhole) {
  enum class Step { kWrite, kSync, kPutInPlace };
  struct Case {
    const char* what;
    bool compaction;  // else the build
    Step step;
  };
  const Case cases[] = {
      {"compaction write", true, Step::kWrite},
      {"compaction sync", true, Step::kSync},
      {"compaction put in place", true, Step::kPutInPlace},
      {"build write", false, Step::kWrite},
      {"build sync", false, Step::kSync},
      {"build put in place", false, Step::kPutInPlace},
  };
  const std::vector<WorkRecord> records = {Header("ANNE"), Acrostic("ONE", 1), Acrostic("TWO"),
                                           Acrostic("THREE")};
  const Bytes work = FileOf(records);
  const Bytes oldPuzzle(2 * kPuzzle, 0x5A);
  const Bytes newWork = FileOf({records[0], records[2], records[3]});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes("W.oqs", work);
    WriteBytes("W.OQL", oldPuzzle);
    puzzle::OpenWorkFile("W.oqs");
    if (!c.compaction) CompactWorkFile("W.oqs", std::nullopt);

    const std::string target = c.compaction ? "W.oqs" : "W.OQL";
    std::string made;
    oq::testing::FaultyFiles files;
    int writes = 0;
    files.failWhen = [&](const oq::testing::FileCallInfo& call) {
      if (!platform::IsTemporaryName(call.name, target)) return 0;
      made = call.name;
      switch (call.call) {
        case oq::testing::FileCall::kWrite:
          return c.step == Step::kWrite && ++writes == 2 ? ENOSPC : 0;
        case oq::testing::FileCall::kFlush:
          return c.step == Step::kSync ? EIO : 0;
        case oq::testing::FileCall::kRename:
        case oq::testing::FileCall::kExchange:
          if (c.compaction) {
            EXPECT_EQ(ReadBytes("W.oqs"), work);
            EXPECT_EQ(ReadBytes(made), newWork);
          } else {
            EXPECT_EQ(ReadBytes("W.OQL"), oldPuzzle);
            EXPECT_EQ(ReadBytes(made), PuzzleOf({records[0], records[2], records[3]}));
          }
          return c.step == Step::kPutInPlace ? EIO : 0;
        default:
          return 0;
      }
    };

    try {
      if (c.compaction)
        CompactWorkFile("W.oqs", std::nullopt);
      else
        BuildPuzzleFile("W.OQL");
      ADD_FAILURE() << "no failure reported";
    } catch (const platform::IoError& e) {
      EXPECT_EQ(e.Code(), platform::kDiskWriteError);
      EXPECT_EQ(e.SystemError(), c.step == Step::kWrite ? ENOSPC : EIO);
    }
    EXPECT_EQ(files.Failures().size(), 1u);
    puzzle::CloseWorkFile();

    EXPECT_EQ(ReadBytes("W.oqs"), c.compaction ? work : newWork);
    EXPECT_EQ(ReadBytes("W.OQL"), oldPuzzle);
    EXPECT_EQ(Hidden(), std::vector<std::string>{});
  }
}

// Every file call of Quit made to fail in turn, for a working file that
// keeps acrostics and one whose acrostics are all deleted. Whatever fails,
// the author's working file is there, whole, as it was or as compacted; the
// puzzle file is the old one or the whole new one (or gone when nothing is
// left to play); nothing temporary stays; and the failure is reported as the
// run time's error, or did not matter.
TEST_F(PuzzleBuildTest, EveryCallOfQuitMayFail) {
  const Bytes oldPuzzle(2 * kPuzzle, 0x5A);
  const struct {
    const char* what;
    std::vector<WorkRecord> records;
    std::vector<WorkRecord> kept;  // empty: nothing is left
  } cases[] = {
      {"acrostics kept",
       {Header("ANNE"), Acrostic("ONE", 1), Acrostic("TWO"), Acrostic("THREE")},
       {Header("ANNE"), Acrostic("TWO"), Acrostic("THREE")}},
      {"every acrostic deleted", {Header("ANNE"), Acrostic("ONE", 1), Acrostic("TWO", 1)}, {}},
  };
  for (const auto& c : cases) {
    const Bytes work = FileOf(c.records);
    const Bytes compacted = c.kept.empty() ? FileOf({c.records[0]}) : FileOf(c.kept);
    const Bytes built = c.kept.empty() ? Bytes{} : PuzzleOf(c.kept);
    long calls = 0;
    int reports = 0;
    for (long n = 0; n == 0 || n <= calls; ++n) {
      SCOPED_TRACE(std::string(c.what) + ", call " + std::to_string(n) + " fails");
      for (const char* name : {"W.oqs", "W.OQL"}) std::remove(name);
      for (const std::string& name : Hidden()) std::remove(name.c_str());
      WriteBytes("W.oqs", work);
      WriteBytes("W.OQL", oldPuzzle);
      puzzle::OpenWorkFile("W.oqs");
      const PuzzleFileSeen seen = LookAtPuzzleFile("W.oqs");
      int code = 0;
      std::string failed;
      bool swappedOutStays = false;
      {
        oq::testing::FaultyFiles files;
        files.tornWrites = true;
        files.FailAt(n);
        try {
          QuitWorkFile("W.oqs", seen);
        } catch (const platform::IoError& e) {
          code = e.Code();
          EXPECT_TRUE(oq::testing::IsRuntimeErrorReport(e)) << platform::FormatRuntimeError(e);
        }
        puzzle::CloseWorkFile();
        puzzle::ClosePuzzleFile();
        if (n == 0) calls = files.Calls();
        if (n > 0 && n <= files.Calls()) {
          const oq::testing::FileCallInfo& call = files.Log()[static_cast<std::size_t>(n - 1)];
          failed = call.Text();
          swappedOutStays =
              call.call == oq::testing::FileCall::kDelete && platform::IsTemporaryName(call.name, "W.oqs");
        }
      }
      SCOPED_TRACE(failed);
      if (code != 0) ++reports;
      // The old working file swapped out is removed last; should that fail,
      // it is left like a killed writer's, and the next writer clears it.
      if (swappedOutStays) platform::RemoveLeftTemporaries(platform::SystemFileOps(), "W.oqs");
      EXPECT_EQ(Hidden(), std::vector<std::string>{});
      if (n == 0 || code == 0) {
        ASSERT_EQ(code, 0);
        EXPECT_EQ(Exists("W.oqs"), !c.kept.empty());
        if (!c.kept.empty()) {
          EXPECT_EQ(ReadBytes("W.oqs"), compacted);
          EXPECT_EQ(ReadBytes("W.OQL"), built);
        } else {
          EXPECT_FALSE(Exists("W.OQL"));
        }
        continue;
      }
      if (c.kept.empty()) {
        // The steps past the compaction remove the files; the working file
        // goes first, since nothing in it is left to keep.
        EXPECT_TRUE(!Exists("W.oqs") || ReadBytes("W.oqs") == work || ReadBytes("W.oqs") == compacted);
        EXPECT_TRUE(!Exists("W.OQL") || ReadBytes("W.OQL") == oldPuzzle);
      } else {
        ASSERT_TRUE(Exists("W.oqs")) << "the author's working file is gone";
        const Bytes now = ReadBytes("W.oqs");
        EXPECT_TRUE(now == work || now == compacted) << "the working file is neither as it was nor compacted";
        const Bytes puzzle = ReadBytes("W.OQL");
        EXPECT_TRUE(puzzle == oldPuzzle || puzzle == built) << "the puzzle file is neither old nor new";
      }
    }
    EXPECT_GE(calls, 20) << c.what;
    EXPECT_GT(reports, calls / 2) << c.what;
  }
}

}  // namespace
}  // namespace oq::compose
