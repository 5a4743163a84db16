// Files that take another's place: two processes of ours saving one file at
// the same moment, a save racing a rebuild, the longest name a file may have,
// the user's own files beside ours, what a killed writer leaves behind, a
// file in another folder, the wait for another writer's lock, a file put
// only where nothing is, a lock kept past the write, a file removed only
// while it is the one looked at, and a file larger than the file-size limit
// allows.
#include "platform/files/atomic_write.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/record_file.h"
#include "platform/files/temporary_files.h"
#include "platform/headless/headless_console.h"
#include "support/faulty_files.h"
#include "support/file_size_limit.h"
#include "support/scratch_dir.h"
#include "support/wait_clock.h"

namespace oq::platform {
namespace {

namespace fs = std::filesystem;
using oq::testing::Bytes;

constexpr IoSite kSite = MakeSite(0x4321, 0x0010);
constexpr std::size_t kRecord = 64;
constexpr long kRecords = 4;

Bytes Filled(uint8_t fill, std::size_t size = kRecord) { return Bytes(size, fill); }

Bytes FileOfRecords(const std::vector<uint8_t>& fills) {
  Bytes out;
  for (uint8_t f : fills) {
    const Bytes r = Filled(f);
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

Bytes RecordOf(const Bytes& file, long n) {
  const auto from = file.begin() + n * static_cast<long>(kRecord);
  return Bytes(from, from + static_cast<long>(kRecord));
}

std::vector<std::string> Listing(const std::string& folder = ".") {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// What one writer did, as its process's exit status.
enum Outcome { kSaved = 0, kChanged = 1, kFailedToSave = 2, kNotDurable = 3, kBroken = 4 };

// The whole new file of the rebuild: every record 'R'.
bool Rebuild(const std::string& name) {
  const Bytes all = FileOfRecords(std::vector<uint8_t>(kRecords, 'R'));
  return WriteFileAtomically(name, std::string(all.begin(), all.end())).Saved();
}

// A child that opens `name`, says it is ready, waits for the start and then
// saves record n as a player does, or rebuilds the file.
pid_t StartWriter(const std::string& name, long n, bool rebuild, const int (&readyPipe)[2], const int (&goPipe)[2]) {
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  // The start is the end of the go pipe, which only the parent may hold.
  ::close(goPipe[1]);
  ::close(readyPipe[0]);
  const int ready = readyPipe[1], go = goPipe[0];
  int status = kBroken;
  try {
    RecordFile file(kRecord);
    file.Assign(name);
    file.Reset(kSite, Access::kRead);
    char b = 0;
    if (::write(ready, &b, 1) != 1 || ::read(go, &b, 1) != 0) ::_exit(kBroken);
    if (rebuild) {
      status = Rebuild(name) ? kSaved : kFailedToSave;
    } else {
      const ReplaceResult r = file.ReplaceRecord(n, Filled(static_cast<uint8_t>('0' + n)).data(), kSite);
      status = r.outcome == Replacement::kDone             ? kSaved
               : r.outcome == Replacement::kNotTheFileOpened ? kChanged
               : r.outcome == Replacement::kDoneNotDurable   ? kNotDurable
                                                             : kFailedToSave;
    }
  } catch (...) {
    status = kBroken;
  }
  ::_exit(status);
}

int Finish(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Both writers opened the file as it was before either saved, so at most one
// of two saves can be made; the other must find the file changed, and
// nothing a writer reported as saved may be missing. Against a rebuild, the
// file is the rebuilt one in the end, whoever went first. Never a file of
// the wrong length, never a temporary left.
TEST(TwoWritersTest, SimultaneousSavesNeverLoseOneThatWasReported) {
  oq::testing::ScratchDir scratch(/*inMemory=*/true);
  const Bytes old = FileOfRecords({'h', 'o', 'o', 'o'});
  for (int trial = 0; trial < 60; ++trial) {
    const bool againstRebuild = trial % 3 == 2;
    SCOPED_TRACE("trial " + std::to_string(trial) + (againstRebuild ? ", a save and a rebuild" : ", two saves"));
    oq::testing::WriteFileBytes("SHARED.OQL", old);
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    pid_t a = StartWriter("SHARED.OQL", 1, false, ready, go);
    pid_t b = StartWriter("SHARED.OQL", 2, againstRebuild, ready, go);
    char got[2];
    ASSERT_EQ(::read(ready[0], got, 1) + ::read(ready[0], got + 1, 1), 2);
    // Closing the only writing end starts both at once.
    ::close(go[1]);
    const int first = Finish(a), second = Finish(b);
    for (int fd : {ready[0], ready[1], go[0]}) ::close(fd);

    const Bytes now = oq::testing::ReadFileBytes("SHARED.OQL");
    ASSERT_EQ(now.size(), old.size());
    EXPECT_EQ(Listing(), std::vector<std::string>{"SHARED.OQL"});
    if (againstRebuild) {
      EXPECT_EQ(second, kSaved);
      EXPECT_TRUE(first == kSaved || first == kChanged) << first;
      EXPECT_EQ(now, FileOfRecords({'R', 'R', 'R', 'R'}));
      continue;
    }
    ASSERT_TRUE((first == kSaved && second == kChanged) || (first == kChanged && second == kSaved))
        << "outcomes " << first << " and " << second;
    EXPECT_EQ(RecordOf(now, 0), Filled('h'));
    EXPECT_EQ(RecordOf(now, 1), Filled(first == kSaved ? '1' : 'o'));
    EXPECT_EQ(RecordOf(now, 2), Filled(second == kSaved ? '2' : 'o'));
  }
}

// A file name may have 255 bytes; the temporary beside it must fit too.
TEST(AtomicWriteTest, LongestNameIsSavedAndRebuilt) {
  oq::testing::ScratchDir scratch;
  const std::string name = std::string(251, 'N') + ".OQL";
  ASSERT_EQ(name.size(), 255u);
  oq::testing::WriteFileBytes(name, FileOfRecords({'h', 'o', 'o', 'o'}));
  RecordFile file(kRecord);
  file.Assign(name);
  file.Reset(kSite, Access::kRead);
  EXPECT_EQ(file.ReplaceRecord(3, Filled('3').data(), kSite).outcome, Replacement::kDone);
  EXPECT_EQ(oq::testing::ReadFileBytes(name), FileOfRecords({'h', 'o', 'o', '3'}));
  file.Close();
  EXPECT_TRUE(Rebuild(name));
  EXPECT_EQ(oq::testing::ReadFileBytes(name), FileOfRecords({'R', 'R', 'R', 'R'}));
  EXPECT_EQ(Listing(), std::vector<std::string>{name});
}

// The user's files that look like ours are theirs: only a temporary of our
// own pattern whose writer is gone (no one holds its lock) is removed, by the
// next writer of the same file.
TEST(AtomicWriteTest, OnlyTemporariesOfKilledWritersAreRemoved) {
  oq::testing::ScratchDir scratch;
  const std::vector<std::string> users = {"F.OQL.TMP", "f.oql.tmp", ".F.OQL.short.tmp", ".F.OQL.toolong1.tmp",
                                          ".G.OQL.Zq81bx.tmp"};
  for (const std::string& n : users) oq::testing::WriteFileBytes(n, {'u'});
  fs::create_directory(".F.OQL.Dir000.tmp");
  oq::testing::WriteFileBytes(".F.OQL.Zq81bx.tmp", {'k'});  // a killed writer's
  oq::testing::WriteFileBytes(".F.OQL.Live00.tmp", {'l'});  // a writer's at work
  const int live = ::open(".F.OQL.Live00.tmp", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(live, 0);
  ASSERT_EQ(::flock(live, LOCK_EX), 0);
  for (const std::string& n : users) EXPECT_FALSE(IsTemporaryName(n, "F.OQL")) << n;
  EXPECT_TRUE(IsTemporaryName(".F.OQL.Zq81bx.tmp", "F.OQL"));

  oq::testing::WriteFileBytes("F.OQL", FileOfRecords({'h', 'o', 'o', 'o'}));
  RecordFile file(kRecord);
  file.Assign("F.OQL");
  file.Reset(kSite, Access::kRead);
  EXPECT_EQ(file.ReplaceRecord(1, Filled('1').data(), kSite).outcome, Replacement::kDone);
  ::close(live);

  std::vector<std::string> expected = users;
  expected.insert(expected.end(), {".F.OQL.Dir000.tmp", ".F.OQL.Live00.tmp", "F.OQL"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Listing(), expected);
  for (const std::string& n : users) EXPECT_EQ(oq::testing::ReadFileBytes(n), Bytes{'u'}) << n;
}

// A rebuild holds the writers' lock on the old file from its start to the
// rename, so a save that starts meanwhile waits; given up before it is put
// in place, the new file is removed and the old one stays.
TEST(AtomicWriteTest, RebuildHoldsTheLockAndLeavesNothingWhenGivenUp) {
  oq::testing::ScratchDir scratch;
  const Bytes old = FileOfRecords({'h', 'o', 'o', 'o'});
  oq::testing::WriteFileBytes("B.OQL", old);
  auto locked = [] {
    const int fd = ::open("B.OQL", O_RDONLY | O_CLOEXEC);
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
  };
  AtomicWrite how;
  how.target = "B.OQL";
  const Bytes rebuilt = Filled('R');
  bool lockedWhileWriting = false;
  const auto write = [&](FileOps& ops, int fd) {
    lockedWhileWriting = locked();
    // The new file beside the old one, under a temporary name of its own.
    const std::vector<std::string> beside = Listing();
    EXPECT_EQ(beside.size(), 2u);
    EXPECT_TRUE(IsTemporaryName(beside.front(), "B.OQL")) << beside.front();
    return WriteAll(ops, fd, rebuilt.data(), rebuilt.size());
  };
  const ReplaceResult givenUp = WriteFileAtomically(how, [&](FileOps& ops, int fd) {
    write(ops, fd);
    errno = ENOSPC;
    return false;
  });
  EXPECT_TRUE(lockedWhileWriting);
  EXPECT_EQ(givenUp.outcome, Replacement::kFailed);
  EXPECT_EQ(givenUp.error, ENOSPC);
  EXPECT_EQ(givenUp.failedStep, WriteStep::kContent);
  EXPECT_FALSE(locked());
  EXPECT_EQ(Listing(), std::vector<std::string>{"B.OQL"});
  EXPECT_EQ(oq::testing::ReadFileBytes("B.OQL"), old);

  // A rename that fails leaves the same.
  oq::testing::FaultyFiles files;
  files.failWhen = [](const oq::testing::FileCallInfo& call) {
    return call.call == oq::testing::FileCall::kRename ? EXDEV : 0;
  };
  const ReplaceResult refused = WriteFileAtomically(how, write);
  EXPECT_EQ(refused.outcome, Replacement::kFailed);
  EXPECT_EQ(refused.failedStep, WriteStep::kPutInPlace);
  EXPECT_FALSE(locked());
  EXPECT_EQ(Listing(), std::vector<std::string>{"B.OQL"});
  EXPECT_EQ(oq::testing::ReadFileBytes("B.OQL"), old);
}

// A file in another folder is written there: its temporary, the clearing
// away of what a killed writer left and the flush are that folder's, and
// nothing of the current folder is touched, not even a left-over of the
// same name.
TEST(AtomicWriteTest, FileInAnotherFolderIsWrittenThere) {
  oq::testing::ScratchDir scratch;
  fs::create_directory("web");
  oq::testing::WriteFileBytes("web/P-1.jpz", {'o', 'l', 'd'});
  oq::testing::WriteFileBytes("web/.P-1.jpz.Zq81bx.tmp", {'k'});  // a killed writer's
  oq::testing::WriteFileBytes(".P-1.jpz.Zq81bx.tmp", {'k'});      // one beside another P-1.jpz
  oq::testing::FaultyFiles files;
  const ReplaceResult r = WriteFileAtomically("web/P-1.jpz", "new");
  EXPECT_EQ(r.outcome, Replacement::kDone);
  EXPECT_EQ(oq::testing::ReadFileBytes("web/P-1.jpz"), (Bytes{'n', 'e', 'w'}));
  EXPECT_EQ(Listing("web"), std::vector<std::string>{"P-1.jpz"});
  EXPECT_EQ(Listing(), (std::vector<std::string>{".P-1.jpz.Zq81bx.tmp", "web"}));
  std::vector<std::string> flushed;
  for (const oq::testing::FileCallInfo& call : files.Log()) {
    if (call.call == oq::testing::FileCall::kCreate) {
      EXPECT_EQ(call.name.rfind("web/.P-1.jpz.", 0), 0u) << call.name;
    }
    if (call.call == oq::testing::FileCall::kFlush) flushed.push_back(call.name);
  }
  ASSERT_EQ(flushed.size(), 2u);
  EXPECT_TRUE(IsTemporaryName(flushed[0], "web/P-1.jpz")) << flushed[0];
  EXPECT_EQ(flushed[1], "web");
}

// Another writer holds the file: the wait for its lock is on the writers'
// clock alone, gives up after a few seconds of it, and paints nothing; a
// console that is there keeps its picture and its time. Let go during the
// wait, the file is written.
TEST(AtomicWriteTest, WaitForTheLockIsOnTheWritersClockAndPaintsNothing) {
  oq::testing::ScratchDir scratch;
  HeadlessConsole console;
  const Bytes old = FileOfRecords({'h', 'o', 'o', 'o'});
  const Bytes rebuilt = FileOfRecords({'R', 'R', 'R', 'R'});
  const struct {
    const char* what;
    int releasedAfterSleeps;  // 0: never
  } cases[] = {{"never lets go", 0}, {"lets go while waited for", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    oq::testing::WriteFileBytes("F.OQL", old);
    int held = ::open("F.OQL", O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    oq::testing::VirtualWaitClock clock;
    clock.afterSleep = [&](int sleeps) {
      if (sleeps != c.releasedAfterSleeps) return;
      ::close(held);
      held = -1;
    };
    const int presents = console.PresentCalls();
    const int64_t consoleTime = console.NowMs();
    const ReplaceResult r = WriteFileAtomically("F.OQL", std::string(rebuilt.begin(), rebuilt.end()));
    EXPECT_EQ(console.PresentCalls(), presents);
    EXPECT_EQ(console.NowMs(), consoleTime);
    if (c.releasedAfterSleeps == 0) {
      EXPECT_EQ(r.outcome, Replacement::kFailed);
      EXPECT_EQ(r.error, EWOULDBLOCK);
      EXPECT_EQ(WriteFailureReason(r.error), "another program is writing this file");
      EXPECT_GE(clock.NowMs(), 5000);
      EXPECT_LT(clock.NowMs(), 6000);
      EXPECT_EQ(oq::testing::ReadFileBytes("F.OQL"), old);
    } else {
      EXPECT_EQ(r.outcome, Replacement::kDone);
      EXPECT_EQ(clock.Sleeps(), c.releasedAfterSleeps);
      EXPECT_EQ(oq::testing::ReadFileBytes("F.OQL"), rebuilt);
    }
    EXPECT_EQ(Listing(), std::vector<std::string>{"F.OQL"});
    if (held >= 0) ::close(held);
  }
}

// Under a real file-size limit, with SIGXFSZ ignored as the programs ignore
// it: a new file the limit lets through takes the old one's place; a larger
// one fails as too large, with the old file whole and nothing left beside it.
TEST(AtomicWriteTest, AFileOverTheSizeLimitFailsAsTooLarge) {
  oq::testing::ScratchDir scratch;
  constexpr rlim_t kLimit = 16 * 1024;
  const Bytes old(4000, 'o');
  const struct {
    const char* what;
    std::size_t size;
    const char* report;
  } cases[] = {
      {"within the limit", 12000, "saved"},
      {"over the limit", 40000, "failed: the file would be too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    oq::testing::WriteFileBytes("F.OQL", old);
    const std::string bytes(c.size, 'n');
    const oq::testing::LimitedRun run = oq::testing::RunUnderFileSizeLimit(kLimit, [&bytes] {
      ::signal(SIGXFSZ, SIG_IGN);
      const ReplaceResult r = WriteFileAtomically("F.OQL", bytes);
      if (r.Saved()) return std::string("saved");
      return (r.error == EFBIG ? "failed: " : "failed otherwise: ") + WriteFailureReason(r.error);
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.report, c.report);
    EXPECT_EQ(oq::testing::ReadFileBytes("F.OQL").size(), run.report == "saved" ? c.size : old.size());
    EXPECT_EQ(Listing(), std::vector<std::string>{"F.OQL"});
  }
}

// A file meant for a name that held nothing is put there only while nothing
// is: whatever came under the name first (a file, a link to nowhere, even at
// the last moment before the new file would be put in place) is left as it
// is, the answer says so, and nothing of the write stays.
TEST(AtomicWriteTest, AFileForAnEmptyNameNeverTakesTheNameFromAnother) {
  oq::testing::ScratchDir scratch;
  AtomicWrite how;
  how.target = "N.oqs";
  how.onlyIfAbsent = true;
  const Bytes mine = Filled('m');
  const auto content = [&mine](FileOps& ops, int fd) { return WriteAll(ops, fd, mine.data(), mine.size()); };

  EXPECT_EQ(WriteFileAtomically(how, content).outcome, Replacement::kDone);
  EXPECT_EQ(oq::testing::ReadFileBytes("N.oqs"), mine);
  EXPECT_EQ(WriteFileAtomically(how, content).outcome, Replacement::kNotTheFileOpened) << "over a file";

  fs::remove("N.oqs");
  fs::create_symlink("nowhere", "N.oqs");
  EXPECT_EQ(WriteFileAtomically(how, content).outcome, Replacement::kNotTheFileOpened) << "over a dangling link";
  EXPECT_TRUE(fs::is_symlink("N.oqs"));
  fs::remove("N.oqs");

  oq::testing::FaultyFiles files;
  files.before = [](const oq::testing::FileCallInfo& call) {
    if (call.call == oq::testing::FileCall::kRenameNew) oq::testing::WriteFileBytes("N.oqs", {'o'});
  };
  EXPECT_EQ(WriteFileAtomically(how, content).outcome, Replacement::kNotTheFileOpened) << "at the last moment";
  EXPECT_EQ(oq::testing::ReadFileBytes("N.oqs"), Bytes{'o'});
  EXPECT_EQ(Listing(), std::vector<std::string>{"N.oqs"});
}

// A writer that keeps the lock on the file it put in place (the creator's
// compaction, until the puzzle file is built from it) keeps every other
// writer of ours off it, however that one takes the lock, until it lets go;
// and a record file that finds its file replaced takes the new one in its
// place, or keeps its own where the name holds nothing.
TEST(AtomicWriteTest, AKeptLockHoldsOtherWritersOffAndAHandleFollowsTheName) {
  oq::testing::ScratchDir scratch;
  oq::testing::WriteFileBytes("K.oqs", FileOfRecords({'h', 'o'}));
  RecordFile file(kRecord);
  file.Assign("K.oqs");
  file.Reset(kSite);
  const Bytes anew = FileOfRecords({'h', 'n', 'n'});
  const ReplaceResult kept = file.WriteAnew(
      [&anew](FileOps& ops, int fd) { return WriteAll(ops, fd, anew.data(), anew.size()); }, kSite,
      RecordFile::Over::kFileOpened, /*keepLocked=*/true);
  ASSERT_EQ(kept.outcome, Replacement::kDone);
  EXPECT_EQ(file.Size(kSite), 3);
  {
    oq::testing::VirtualWaitClock clock;
    const ReplaceResult other = WriteFileAtomically("K.oqs", "other");
    EXPECT_EQ(other.outcome, Replacement::kFailed);
    EXPECT_EQ(other.error, EWOULDBLOCK);
    EXPECT_EQ(RemoveFileIfUnchanged("K.oqs", *file.Identity()).error, EWOULDBLOCK);
  }
  EXPECT_EQ(oq::testing::ReadFileBytes("K.oqs"), anew);
  file.Unlock();
  EXPECT_EQ(WriteFileAtomically("K.oqs", std::string(kRecord, 'x')).outcome, Replacement::kDone);

  // The handle still holds its own file, which the name no longer does.
  EXPECT_EQ(file.WriteAnew([](FileOps&, int) { return true; }, kSite).outcome, Replacement::kNotTheFileOpened);
  EXPECT_EQ(file.Reopen(), 0);
  EXPECT_EQ(file.Size(kSite), 1);
  Bytes record(kRecord);
  ASSERT_TRUE(file.ReadAt(0, record.data()));
  EXPECT_EQ(record, Filled('x'));
  EXPECT_FALSE(file.ReadAt(1, record.data()));
  fs::remove("K.oqs");
  EXPECT_EQ(file.Reopen(), ENOENT);
  EXPECT_TRUE(file.ReadAt(0, record.data())) << "the handle let go of its file";
}

// A file is removed only while the name holds it as it was looked at, and
// with no writer of ours at work on it: one written anew or in place since,
// or gone, is left as it is.
TEST(AtomicWriteTest, AFileIsRemovedOnlyWhileItIsTheOneLookedAt) {
  oq::testing::ScratchDir scratch;
  const auto look = [] {
    struct stat st;
    EXPECT_EQ(::lstat("R.OQL", &st), 0);
    return FileIdentity::Of(st);
  };
  const struct {
    const char* what;
    std::function<void()> meanwhile;
    Replacement outcome;
  } cases[] = {
      {"unchanged", [] {}, Replacement::kDone},
      {"written anew", [] { WriteFileAtomically("R.OQL", "anew"); }, Replacement::kNotTheFileOpened},
      {"written in place",
       [] {
         const int fd = ::open("R.OQL", O_WRONLY | O_APPEND | O_CLOEXEC);
         EXPECT_EQ(::write(fd, "+", 1), 1);
         ::close(fd);
       },
       Replacement::kNotTheFileOpened},
      {"gone", [] { fs::remove("R.OQL"); }, Replacement::kNotTheFileOpened},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    oq::testing::WriteFileBytes("R.OQL", {'o', 'l', 'd'});
    const FileIdentity seen = look();
    c.meanwhile();
    const bool there = fs::exists("R.OQL");
    const Bytes before = there ? oq::testing::ReadFileBytes("R.OQL") : Bytes{};
    EXPECT_EQ(RemoveFileIfUnchanged("R.OQL", seen).outcome, c.outcome);
    if (c.outcome == Replacement::kDone) {
      EXPECT_FALSE(fs::exists("R.OQL"));
    } else if (there) {
      EXPECT_EQ(oq::testing::ReadFileBytes("R.OQL"), before);
    }
  }
}

}  // namespace
}  // namespace oq::platform
