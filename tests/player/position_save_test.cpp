// F9 against what can happen to a puzzle file on disk: a write cut off
// halfway, a file larger than the file-size limit, a file or folder that may
// not be written, any file call failing or
// interrupted, a file replaced, copied over, turned into a link or removed
// while one of its acrostics is played, and another writer saving the same
// file. The name must only ever hold the old file or the whole new one, the
// message must say which, and play goes on with nothing lost.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/file_size_signal.h"
#include "platform/runtime_error.h"
#include "play_fixture.h"
#include "player/letter_moves.h"
#include "player/play_loop.h"
#include "player/player_keys.h"
#include "support/faulty_files.h"
#include "support/file_size_limit.h"
#include "support/wait_clock.h"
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
const std::string kDiskError = " The position cannot be saved: the disk reported an error. ";
const std::string kBusy = " The position cannot be saved: another program is writing this file. ";
const std::string kNotTheFileOpened = " The file on disk is no longer the one opened: nothing was saved. ";
const std::string kNotDurable = " The position was saved but may not survive a power loss. ";

// What is in the folder besides the puzzle file and the test's own: the
// temporaries a save would leave behind.
std::vector<std::string> LeftOver(const std::vector<std::string>& own = {}) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator("."))
    if (entry.path().filename() != "PLAY.OQL" &&
        std::find(own.begin(), own.end(), entry.path().filename()) == own.end())
      names.push_back(entry.path().filename().string());
  return names;
}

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
      // Each message of a save starts " The " and ends ". ".
      for (int row = 1; row <= 25; ++row) {
        const std::string text = console.Bytes(1, row, 80);
        const std::size_t from = text.find(" The ");
        const std::size_t end = text.find(". ", from);
        if (from != std::string::npos && end != std::string::npos) popups_.push_back(text.substr(from, end + 2 - from));
      }
      if (code == tui::kKeyF9 && atF9) atF9();
    };
  }

  // The puzzle file written anew with `bytes` and opened, no popup seen yet.
  void Reopen(const Bytes& bytes) {
    puzzle::ClosePuzzleFile();
    fs::remove(kFileName);
    oq::testing::WriteFileBytes(kFileName, bytes);
    puzzle::OpenPuzzleFile(kFileName);
    popups_.clear();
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
// stays whole; the new one is removed, the failure is reported and play goes
// on with the hint given.
TEST_F(PositionSaveTest, WriteCutOffHalfwayLeavesTheOldFileWhole) {
  FaultyFiles files;
  files.tornWrites = true;
  files.failWhen = [](const FileCallInfo& call) { return call.call == FileCall::kWrite ? EIO : 0; };
  Watch();
  Keys({tui::kKeyF6, tui::kKeyF9, ' ', tui::kKeyEsc});
  EXPECT_NO_THROW(PlayAcrostic(2));
  EXPECT_FALSE(files.Failures().empty());
  EXPECT_EQ(popups_, std::vector<std::string>{kDiskError});
  EXPECT_EQ(FileBytes(), before_);
  EXPECT_EQ(LeftOver(), std::vector<std::string>{});
  EXPECT_EQ(puzzle::WorkingRecord().cell(1, 1).shown, 'A');
}

// Under a real file-size limit below the file's size, with SIGXFSZ ignored as
// the programs ignore it at start-up: F9 says the file would be too large and
// play goes on to the end of the keys, the hint still on the board; the file
// is as it was and nothing is left beside it.
TEST_F(PositionSaveTest, AFileOverTheSizeLimitIsNotSavedAndPlayGoesOn) {
  ASSERT_GT(before_.size(), 4096u);
  const oq::testing::LimitedRun run = oq::testing::RunUnderFileSizeLimit(4096, [this] {
    platform::IgnoreFileSizeSignal();
    Watch();
    Keys({tui::kKeyF6, tui::kKeyF9, ' ', tui::kKeyEsc});
    PlayAcrostic(2);
    std::string report;
    for (const std::string& popup : popups_) report += popup + "|";
    if (!console.ScriptEmpty()) report += "play did not go on|";
    if (puzzle::WorkingRecord().cell(1, 1).shown != 'A') report += "the hint is gone|";
    return report;
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.report, " The position cannot be saved: the file would be too large. |");
  EXPECT_EQ(FileBytes(), before_);
  EXPECT_EQ(LeftOver(), std::vector<std::string>{});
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
  EXPECT_EQ(LeftOver({"OLD.OQL"}), std::vector<std::string>{});

  // The new file is written under a hidden name of its own, reaches the disk,
  // swaps places with the old one in one step, and the folder follows.
  std::vector<std::string> steps;
  std::string temporary;
  for (const FileCallInfo& call : files.Log()) {
    if (call.call == FileCall::kCreate) temporary = call.name;
    if (call.call == FileCall::kFlush || call.call == FileCall::kExchange || call.call == FileCall::kRename)
      steps.push_back(std::string(oq::testing::FileCallName(call.call)) + " " + call.name + " " + call.to);
  }
  ASSERT_EQ(temporary.rfind(".PLAY.OQL.", 0), 0u) << temporary;
  EXPECT_EQ(steps, (std::vector<std::string>{"flush " + temporary + " ", "exchange " + temporary + " PLAY.OQL",
                                             "flush . "}));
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
    EXPECT_EQ(LeftOver(), std::vector<std::string>{});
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
    EXPECT_EQ(LeftOver({"away"}), std::vector<std::string>{});
    EXPECT_EQ(puzzle::WorkingRecord().cell(3, 1).shown, 'S');
    fs::remove("away/COPY.OQL");
  }
}

// Another program puts its file under the name after the save has looked at
// it and before the new file takes its place. What the swap takes out is
// then not the file opened: the swap is undone, the other file stays under
// its name, and nothing is saved. Where the file system cannot swap, the
// look is made again just before an ordinary rename.
TEST_F(PositionSaveTest, FileReplacedJustBeforeTheSwapIsPutBack) {
  const Bytes other(before_.size(), 0x6B);
  const struct {
    const char* what;
    int exchangeError;
    bool saved;
  } cases[] = {{"swapped", 0, false}, {"file system that cannot swap", EINVAL, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reopen(before_);
    FaultyFiles files;
    files.before = [&](const FileCallInfo& call) {
      if (call.call != FileCall::kExchange || fs::exists("OTHER.NEW") || c.exchangeError != 0) return;
      oq::testing::WriteFileBytes("OTHER.NEW", other);
      fs::rename("OTHER.NEW", kFileName);
    };
    files.failWhen = [&](const FileCallInfo& call) { return call.call == FileCall::kExchange ? c.exchangeError : 0; };
    Watch();
    Keys({tui::kKeyF6, tui::kKeyF9, ' ', tui::kKeyEsc});
    PlayAcrostic(2);
    if (c.saved) {
      EXPECT_EQ(popups_, std::vector<std::string>{});
      EXPECT_EQ(RecordBytes(FileBytes(), 2), Hinted(1));
    } else {
      EXPECT_EQ(popups_, std::vector<std::string>{kNotTheFileOpened});
      EXPECT_EQ(FileBytes(), other);
    }
    EXPECT_EQ(LeftOver(), std::vector<std::string>{});
  }
}

// Two players save the same file: the second waits while the first holds the
// writers' lock, then finds the file changed and says so. A writer that
// never lets go makes the save give up after a few seconds of the writers'
// clock, and say why; the wait is no console's: it neither paints the screen
// nor moves the console's clock.
TEST_F(PositionSaveTest, SecondWriterWaitsForTheFirstAndFindsTheFileChanged) {
  const Bytes other(before_.size(), 0x44);
  const struct {
    const char* what;
    int releasedAfterTries;  // 0: never
    std::string popup;
  } cases[] = {{"lets go while waited for", 3, kNotTheFileOpened}, {"never lets go", 0, kBusy}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reopen(before_);
    // The other writer: its own descriptor of the file, locked.
    int held = ::open(kFileName, O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    FaultyFiles files;
    int tries = 0;
    files.before = [&](const FileCallInfo& call) {
      if (call.call != FileCall::kLock || held < 0) return;
      if (++tries != c.releasedAfterTries) return;
      // It renames its new file in and lets go, as a save of ours does.
      oq::testing::WriteFileBytes("OTHER.NEW", other);
      fs::rename("OTHER.NEW", kFileName);
      ::close(held);
      held = -1;
    };
    oq::testing::VirtualWaitClock clock;
    int presents = -1;
    int64_t consoleTime = -1;
    clock.afterSleep = [&](int) {
      if (presents < 0) presents = console.PresentCalls(), consoleTime = console.NowMs();
      EXPECT_EQ(console.PresentCalls(), presents) << "a wait for the lock painted the screen";
      EXPECT_EQ(console.NowMs(), consoleTime) << "a wait for the lock is on the console's clock";
    };
    Watch();
    Keys({tui::kKeyF6, tui::kKeyF9, ' ', tui::kKeyEsc});
    PlayAcrostic(2);
    EXPECT_EQ(popups_, std::vector<std::string>{c.popup});
    if (c.releasedAfterTries == 0) {
      EXPECT_GE(clock.NowMs(), 5000);
      EXPECT_LT(clock.NowMs(), 6000);
      EXPECT_EQ(FileBytes(), before_);
    } else {
      EXPECT_EQ(tries, c.releasedAfterTries);
      EXPECT_EQ(FileBytes(), other);
    }
    EXPECT_EQ(LeftOver(), std::vector<std::string>{});
    EXPECT_EQ(puzzle::WorkingRecord().cell(1, 1).shown, 'A');
    if (held >= 0) ::close(held);
  }
}

// Every file call of a save made to fail in turn, with an error that breaks
// it (EIO, the write cut off halfway), one that refuses it (EACCES), a full
// disk, no descriptor left, and an interrupted call. Whatever fails, the
// name holds the old file or the whole new one, the popup says which (and
// why), no temporary is left, play goes on to the end of the keys, and the
// handle reads what the file holds. An interrupted call is made again, so
// that save always succeeds.
TEST_F(PositionSaveTest, EveryCallOfASaveMayFail) {
  Bytes saved = before_;
  const Bytes hinted = Hinted(1);
  std::copy(hinted.begin(), hinted.end(), saved.begin() + 2 * puzzle::format::kAcrosticSize);
  for (int err : {EIO, EACCES, ENOSPC, EMFILE, EINTR}) {
    long calls = 0;
    int notSaved = 0, notDurable = 0;
    for (long n = 0; n == 0 || n <= calls; ++n) {
      SCOPED_TRACE("errno " + std::to_string(err) + ", call " + std::to_string(n) + " fails");
      puzzle::ClosePuzzleFile();
      oq::testing::WriteFileBytes(kFileName, before_);
      puzzle::OpenPuzzleFile(kFileName);
      console.FlushKeys();
      popups_.clear();
      FaultyFiles files;
      // An interrupted write has written nothing; any other may be cut off.
      files.tornWrites = err != EINTR;
      // The count starts at F9, so that call n is the save's own.
      Watch([&files, n, err] {
        files.Restart();
        files.FailAt(n, err);
      });
      Keys({tui::kKeyF6, tui::kKeyF9, ' ', tui::kKeyEsc});
      EXPECT_NO_THROW(PlayAcrostic(2));
      EXPECT_TRUE(console.ScriptEmpty()) << "play did not go on to the end of the keys";
      const Bytes after = FileBytes();
      if (n == 0) {
        calls = files.Calls();
        ASSERT_EQ(after, saved);
        ASSERT_EQ(popups_, std::vector<std::string>{});
        continue;
      }
      const FileCallInfo failed = files.Log().at(static_cast<std::size_t>(n - 1));
      SCOPED_TRACE(failed.Text());
      // The old file, swapped out, is removed last; when that fails it is
      // left for the next save to clear.
      if (failed.call != FileCall::kDelete) {
        EXPECT_EQ(LeftOver(), std::vector<std::string>{});
      }
      if (after == saved) {
        if (!popups_.empty()) {
          ++notDurable;
          EXPECT_EQ(popups_, std::vector<std::string>{kNotDurable});
        }
      } else {
        ++notSaved;
        EXPECT_EQ(after, before_) << "the file is neither the old one nor the new one";
        EXPECT_EQ(popups_, std::vector<std::string>{SaveFailureText(err)});
      }
      puzzle::ReadAcrostic(2);
      puzzle::AcrosticBytes read = puzzle::EncodeAcrostic(puzzle::WorkingRecord());
      EXPECT_TRUE(std::equal(read.begin(), read.end(), after.begin() + 2 * puzzle::format::kAcrosticSize))
          << "the handle does not read what the file holds";
    }
    EXPECT_GE(calls, 10);
    if (err == EINTR) {
      EXPECT_EQ(notSaved + notDurable, 0) << "an interrupted call was not made again";
    } else {
      EXPECT_GE(notSaved, 8);
      // The folder's flush comes after the swap: its failure leaves the new
      // file in place, and the message says so.
      EXPECT_EQ(notDurable, 2) << "the open and the flush of the folder";
    }
  }
  EXPECT_EQ(SaveFailureText(EACCES), kCannotWrite);
  EXPECT_EQ(SaveFailureText(EIO), kDiskError);
}

}  // namespace
}  // namespace oq::player
