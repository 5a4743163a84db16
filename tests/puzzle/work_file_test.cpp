// The creator's working file on real files: creation, the header, appending,
// replacing in place and the deletion mark.
#include "puzzle/work_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "sample_records.h"
#include "support/scratch_dir.h"

namespace oq::puzzle {
namespace {

using oq::testing::Bytes;

constexpr std::size_t kRec = format::kWorkSize;

class WorkFileTest : public oq::testing::ScratchDirTest {
 protected:
  // The working file is reached through free functions, not a fixture member, so one left open
  // would carry over into the next test. It is closed before the directory is removed.
  void TearDown() override {
    CloseWorkFile();
    ScratchDirTest::TearDown();
  }

  static WorkRecord SampleWork(const std::string& description) {
    WorkRecord w;
    w.quoteLine1 = "AB CD";
    w.layoutLines[0] = "AB CD";
    w.acrostic = oq::testing::MakeAcrostic({"AB CD", "EF GH", "IJKLM"}, description);
    w.acrostic.fillerCount = 2;
    w.hiddenPhrase = "QQ";
    return w;
  }
};

TEST_F(WorkFileTest, NewFileIsOneZeroHeaderAndTakesTheAuthorsName) {
  WorkRecordBuffer().quoteLine1 = "LEFT OVER";  // the buffer is cleared for the header
  OpenWorkFile("NEW.oqs");
  EXPECT_EQ(ReadBytes("NEW.oqs"), Bytes(kRec, 0));
  EXPECT_EQ(WorkRecordCount(), 1);
  EXPECT_EQ(WorkFileHandle().Position(), 0);

  // Record 0 is the header, and its acrostic description holds the author's name. That is why the
  // name appears at 262: the acrostic starts at 258 and its description's length byte is 4 further
  // on.
  ReadWorkRecord(0);
  WorkRecordBuffer().acrostic.description = "ANNE";
  WriteWorkRecord(0);
  ReopenWorkFile();

  Bytes expected(kRec, 0);
  expected[262] = 4;
  expected[263] = 'A';
  expected[264] = 'N';
  expected[265] = 'N';
  expected[266] = 'E';
  EXPECT_EQ(ReadBytes("NEW.oqs"), expected);
}

TEST_F(WorkFileTest, ExistingFileIsOpenedAsItIs) {
  // Filled with a non-zero byte, so that writing a fresh zero header over an existing file would
  // show.
  Bytes two(2 * kRec, 0x11);
  WriteBytes("old.oqs", two);
  OpenWorkFile("OLD.oqs");  // another case of the same name
  EXPECT_EQ(WorkRecordCount(), 2);
  EXPECT_EQ(ReadBytes("old.oqs"), two);
  EXPECT_FALSE(Exists("OLD.oqs"));  // no second file was made
}

TEST_F(WorkFileTest, AppendGrowsByOneRecordAndEditKeepsTheLength) {
  OpenWorkFile("W.oqs");
  WorkRecordBuffer() = SampleWork("FIRST");
  // Writing at the index equal to the count appends. The header already counts as one, so the two
  // samples become records 1 and 2 and the file ends with three.
  WriteWorkRecord(WorkRecordCount());
  WorkRecordBuffer() = SampleWork("SECOND");
  WriteWorkRecord(WorkRecordCount());
  EXPECT_EQ(ReadBytes("W.oqs").size(), 3 * kRec);
  EXPECT_EQ(WorkRecordCount(), 3);

  ReadWorkRecord(1);
  EXPECT_EQ(WorkRecordBuffer().acrostic.description.str(), "FIRST");
  WorkRecordBuffer().acrostic.description = "FIRST EDITED";
  WriteWorkRecord(1);
  Bytes after = ReadBytes("W.oqs");
  EXPECT_EQ(after.size(), 3 * kRec);
  // Encoded anew from the same sample, to show that editing record 1 left its neighbour alone.
  WorkBytes second = EncodeWork(SampleWork("SECOND"));
  EXPECT_TRUE(std::equal(second.begin(), second.end(), after.begin() + 2 * kRec));
  ReadWorkRecord(1);
  EXPECT_EQ(WorkRecordBuffer().acrostic.description.str(), "FIRST EDITED");

  try {
    // With three records, 3 is the append position; 5 would leave two records of undefined content
    // in between.
    WriteWorkRecord(5);  // past the end: no hole is made
    FAIL();
  } catch (const platform::IoError& e) {
    EXPECT_EQ(e.Code(), platform::kDiskWriteError);
  }
  EXPECT_EQ(ReadBytes("W.oqs").size(), 3 * kRec);
}

TEST_F(WorkFileTest, DeletionMarkChangesOnlyTheLastByte) {
  OpenWorkFile("W.oqs");
  WorkRecordBuffer() = SampleWork("ONE");
  WriteWorkRecord(1);
  Bytes live = ReadBytes("W.oqs");

  ReadWorkRecord(1);
  // The mark is toggled, so the same step on a marked record would clear it. Here it goes from 0
  // to 1.
  WorkRecordBuffer().deleted ^= 1;
  WriteWorkRecord(1);
  Bytes marked = ReadBytes("W.oqs");
  ASSERT_EQ(marked.size(), live.size());
  for (std::size_t i = 0; i < live.size(); ++i) {
    // Record 1 starts at kRec and the mark is the last of its 2800 bytes, at 2799.
    if (i == kRec + 2799) continue;
    ASSERT_EQ(marked[i], live[i]) << "byte " << i;
  }
  EXPECT_EQ(marked[kRec + 2799], 1);
}

TEST_F(WorkFileTest, IncompleteTailIsNotCountedAndTheNextAppendTakesItsPlace) {
  // One whole record and 100 stray bytes count as one record. The append at index 1 starts at
  // kRec, on top of the stray bytes, so the file ends at exactly two records, not two and a
  // remainder.
  Bytes file(kRec + 100, 0);
  WriteBytes("W.oqs", file);
  OpenWorkFile("W.oqs");
  EXPECT_EQ(WorkRecordCount(), 1);
  EXPECT_THROW(ReadWorkRecord(1), platform::IoError);
  WorkRecordBuffer() = SampleWork("NEXT");
  WriteWorkRecord(1);
  EXPECT_EQ(ReadBytes("W.oqs").size(), 2 * kRec);
}

}  // namespace
}  // namespace oq::puzzle
