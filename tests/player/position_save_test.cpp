// F9 against what can happen to a puzzle file on disk: a write cut off
// halfway, a file or folder that may not be written, a file replaced, copied
// over, turned into a link or removed while one of its acrostics is played.
// The name must only ever hold the old file or the whole new one, a save that
// cannot be made says so, and play goes on with nothing lost.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "play_fixture.h"
#include "player/letter_moves.h"
#include "player/play_loop.h"
#include "support/faulty_files.h"
#include "tui/keyboard.h"

namespace oq::player {
namespace {

namespace fs = std::filesystem;
using oq::testing::FaultyFiles;
using oq::testing::FileCall;
using oq::testing::FileCallInfo;
using testing::Bytes;
using testing::FourRowAcrostic;
using testing::ThreeRowAcrostic;

const std::string kCannotWrite = " The position cannot be saved: this file may not be written. ";
const std::string kNotTheFileOpened = " The file on disk is no longer the one opened: nothing was saved. ";
constexpr const char kTemporary[] = "PLAY.OQL.TMP";

class PositionSaveTest : public testing::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    OpenFileOf({testing::MakeAcrostic({"AB", "C ", "DE"}, "Z"), ThreeRowAcrostic(), FourRowAcrostic()});
    before_ = FileBytes();
  }

  // Calls `atF9` when the play loop reads F9, before the save runs, and
  // notes each popup text of ours that is on the screen when a key is read.
  void Watch(std::function<void()> atF9 = nullptr) {
    tui::keyProc = [this, atF9](uint8_t& code) {
      for (const std::string& text : {kCannotWrite, kNotTheFileOpened})
        for (int row = 1; row <= 25; ++row)
          if (console.Bytes(1, row, 80).find(text) != std::string::npos) popups_.push_back(text);
      if (code == tui::kKeyF9 && atF9) atF9();
    };
  }

  // Record 2 as `hints` hints leave it.
  static Bytes Hinted(int hints) {
    puzzle::AcrosticRecord record = ThreeRowAcrostic();
    for (int i = 0; i < hints; ++i) ApplyHint(record);
    puzzle::AcrosticBytes b = puzzle::EncodeAcrostic(record);
    return Bytes(b.begin(), b.end());
  }

  Bytes before_;
  std::vector<std::string> popups_;
};

// A write cut off halfway goes into the new file beside the old one, which
// stays whole; the new one is removed and the failure reported.
TEST_F(PositionSaveTest, WriteCutOffHalfwayLeavesTheOldFileWhole) {
  FaultyFiles files;
  files.tornWrites = true;
  files.failWhen = [](const FileCallInfo& call) { return call.call == FileCall::kWrite ? EIO : 0; };
  Keys({tui::kKeyF6, tui::kKeyF9});
  try {
    PlayAcrostic(2);
    ADD_FAILURE() << "the failed write was not reported";
  } catch (const platform::IoError& e) {
    EXPECT_EQ(e.Code(), platform::kDiskWriteError);
  }
  EXPECT_FALSE(files.Failures().empty());
  EXPECT_EQ(FileBytes(), before_);
  EXPECT_FALSE(fs::exists(kTemporary));
}

// The saved file is a new one: the old one is never written into (a second
// name for it still reads the old bytes), the new one is on the disk before
// it takes the name, the name is on the disk after, and the permission bits
// are the old file's.
TEST_F(PositionSaveTest, SaveIsAWholeNewFileThatKeepsThePermissions) {
  ASSERT_EQ(::chmod(kFileName, 0604), 0);
  fs::create_hard_link(kFileName, "OLD.OQL");
  FaultyFiles files;
  Keys({tui::kKeyF6, tui::kKeyF6, tui::kKeyF9});
  Key(tui::kKeyEsc);
  PlayAcrostic(2);

  const Bytes after = FileBytes();
  ASSERT_EQ(after.size(), before_.size());
  for (int n : {0, 1, 3}) EXPECT_EQ(RecordBytes(after, n), RecordBytes(before_, n)) << "record " << n;
  EXPECT_EQ(RecordBytes(after, 2), Hinted(2));
  EXPECT_EQ(oq::testing::ReadFileBytes("OLD.OQL"), before_);
  struct stat st;
  ASSERT_EQ(::stat(kFileName, &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_FALSE(fs::exists(kTemporary));

  std::vector<std::string> steps;
  for (const FileCallInfo& call : files.Log())
    if (call.call == FileCall::kFlush || call.call == FileCall::kRename)
      steps.push_back(std::string(oq::testing::FileCallName(call.call)) + " " + call.name);
  EXPECT_EQ(steps, (std::vector<std::string>{"flush PLAY.OQL.TMP", "rename PLAY.OQL.TMP", "flush ."}));
}

// A file that may not be written is played all the same; F9 says the position
// cannot be saved, writes nothing, and the letters placed stay placed.
TEST_F(PositionSaveTest, FileThatMayNotBeWrittenIsPlayedAndF9SaysSo) {
  const struct {
    const char* what;
    std::function<int(const FileCallInfo&)> refuse;
  } cases[] = {
      {"read-only file",
       [](const FileCallInfo& call) {
         return call.name == kFileName && (call.call == FileCall::kOpen || call.call == FileCall::kCreate) &&
                        call.Writes()
                    ? EACCES
                    : 0;
       }},
      {"read-only folder",
       [](const FileCallInfo& call) {
         return (call.call == FileCall::kCreate || call.call == FileCall::kRename) ? EACCES : 0;
       }},
      {"read-only file system",
       [](const FileCallInfo& call) { return call.Writes() || call.call == FileCall::kDelete ? EROFS : 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    puzzle::ClosePuzzleFile();
    ::chmod(kFileName, 0444);  // refused in earnest unless the tests run as root
    FaultyFiles files;
    files.failWhen = c.refuse;
    popups_.clear();
    Watch();
    puzzle::OpenPuzzleFile(kFileName);
    Keys({tui::kKeyF6, tui::kKeyF9, ' ', tui::kKeyF6, tui::kKeyEsc});
    PlayAcrostic(2);
    EXPECT_EQ(popups_, std::vector<std::string>{kCannotWrite});
    EXPECT_EQ(FileBytes(), before_);
    EXPECT_FALSE(fs::exists(kTemporary));
    // Both hints are on the board: the one before F9 was not lost.
    EXPECT_EQ(puzzle::WorkingRecord().cell(1, 1).shown, 'A');
    EXPECT_EQ(puzzle::WorkingRecord().cell(3, 1).shown, 'S');
    EXPECT_EQ(tui::OpenWindowCount(), 0);
    ::chmod(kFileName, 0644);
  }
}

// While an acrostic is played, the name may come to hold another file. F9
// then writes nothing anywhere and says why; play goes on.
TEST_F(PositionSaveTest, FileReplacedWhilePlayedIsNotWritten) {
  const Bytes other(before_.size(), 0x5A);  // same length: only the clock tells a copy
  fs::create_directory("away");
  const struct {
    const char* what;
    std::function<void()> replace;
  } cases[] = {
      {"rebuilt under its name",
       [&] {
         oq::testing::WriteFileBytes("NEW.TMP", other);
         fs::rename("NEW.TMP", kFileName);
       }},
      {"copied over in place", [&] { oq::testing::WriteFileBytes(kFileName, other); }},
      {"turned into a link",
       [&] {
         oq::testing::WriteFileBytes("away/COPY.OQL", other);
         fs::remove(kFileName);
         fs::create_symlink("away/COPY.OQL", kFileName);
       }},
      {"removed", [] { fs::remove(kFileName); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    puzzle::ClosePuzzleFile();
    fs::remove(kFileName);
    oq::testing::WriteFileBytes(kFileName, before_);
    // The clock of the file system may be coarse: the copy over must come
    // later than the file opened by its modification time alone.
    struct stat st;
    ASSERT_EQ(::stat(kFileName, &st), 0);
    puzzle::OpenPuzzleFile(kFileName);
    popups_.clear();
    Watch([&] {
      c.replace();
      struct timespec later[2] = {{0, UTIME_OMIT}, {st.st_mtim.tv_sec + 1, st.st_mtim.tv_nsec}};
      if (fs::exists(kFileName)) ::utimensat(AT_FDCWD, kFileName, later, AT_SYMLINK_NOFOLLOW);
    });
    Keys({tui::kKeyF6, tui::kKeyF9, ' ', tui::kKeyF6, tui::kKeyEsc});
    PlayAcrostic(2);
    EXPECT_EQ(popups_, std::vector<std::string>{kNotTheFileOpened});
    if (fs::exists("away/COPY.OQL")) {
      EXPECT_EQ(oq::testing::ReadFileBytes("away/COPY.OQL"), other);
    }
    if (fs::exists(kFileName)) {
      EXPECT_EQ(FileBytes(), other);
    } else {
      EXPECT_STREQ(c.what, "removed");
    }
    EXPECT_FALSE(fs::exists(kTemporary));
    EXPECT_EQ(puzzle::WorkingRecord().cell(3, 1).shown, 'S');
    fs::remove("away/COPY.OQL");
  }
}

// Every file call of a save made to fail in turn, with an error that breaks
// it (EIO, the write cut off halfway) and one that refuses it (EACCES).
// Whatever fails, the name holds the old file or the whole new one and no
// temporary file is left; the player either stops with the runtime error
// report or says it could not save, and then plays on with a handle that
// reads what the file holds.
TEST_F(PositionSaveTest, EveryCallOfASaveMayFail) {
  Bytes saved = before_;
  const Bytes hinted = Hinted(1);
  std::copy(hinted.begin(), hinted.end(), saved.begin() + 2 * puzzle::format::kAcrosticSize);
  for (int err : {EIO, EACCES}) {
    long calls = 0;
    int reports = 0, refusals = 0;
    for (long n = 0; n == 0 || n <= calls; ++n) {
      SCOPED_TRACE("errno " + std::to_string(err) + ", call " + std::to_string(n) + " fails");
      puzzle::ClosePuzzleFile();
      oq::testing::WriteFileBytes(kFileName, before_);
      puzzle::OpenPuzzleFile(kFileName);
      console.FlushKeys();
      popups_.clear();
      FaultyFiles files;
      files.tornWrites = true;
      // The count starts at F9, so that call n is the save's own.
      Watch([&files, n, err] {
        files.Restart();
        files.FailAt(n, err);
      });
      Keys({tui::kKeyF6, tui::kKeyF9, ' ', tui::kKeyEsc});
      int code = 0;
      try {
        PlayAcrostic(2);
      } catch (const platform::IoError& e) {
        code = e.Code();
        EXPECT_TRUE(oq::testing::IsRuntimeErrorReport(e)) << platform::FormatRuntimeError(e);
      }
      const Bytes after = FileBytes();
      EXPECT_FALSE(fs::exists(kTemporary));
      if (n == 0) {
        calls = files.Calls();
        ASSERT_EQ(code, 0);
        ASSERT_EQ(after, saved);
        continue;
      }
      std::string failed = files.Log().empty() ? "" : files.Log()[static_cast<std::size_t>(n - 1)].Text();
      SCOPED_TRACE(failed);
      EXPECT_TRUE(after == before_ || after == saved) << "the file is neither the old one nor the new one";
      if (code != 0) {
        ++reports;
        continue;
      }
      EXPECT_TRUE(console.ScriptEmpty()) << "play did not go on to the end of the keys";
      if (!popups_.empty()) {
        ++refusals;
        EXPECT_EQ(popups_, std::vector<std::string>{kCannotWrite});
        EXPECT_EQ(after, before_);
      }
      puzzle::ReadAcrostic(2);
      puzzle::AcrosticBytes read = puzzle::EncodeAcrostic(puzzle::WorkingRecord());
      EXPECT_TRUE(std::equal(read.begin(), read.end(), after.begin() + 2 * puzzle::format::kAcrosticSize))
          << "the handle does not read what the file holds";
    }
    EXPECT_GE(calls, 10);
    EXPECT_GT(reports, 0);
    if (err == EACCES) {
      EXPECT_GE(refusals, 2) << "a file or folder that may not be written is said to be so";
    }
  }
}

}  // namespace
}  // namespace oq::player
