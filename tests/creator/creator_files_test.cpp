// The creator's working file when other programs write it too, and when the
// disk will not take it: two creators on one file, a Quit after another
// creator rebuilt the file, oquilane-make --force while the creator has it
// open, an Edit or a mark of an acrostic another program changed, an
// author's name another program changed, a file another program filled, a
// torn last record; and Add, Edit and the author's name on a full disk,
// with a failed flush, against a held lock and over a real file-size limit.
// The other creators and oquilane-make run in processes of their own,
// taking turns with this one through pipes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "creator/creator_flow.h"
#include "creator_fixture.h"
#include "make/make_tool.h"
#include "platform/files/temporary_files.h"
#include "support/faulty_files.h"
#include "support/wait_clock.h"
#include "text/text_helpers.h"

namespace oq::creator {
namespace {

using oq::testing::Bytes;
using oq::testing::ReadFileBytes;
using puzzle::WorkRecord;
using testing::CreatorTest;
using testing::Entry;
using testing::kEnter;
using testing::kF10;
using testing::WorkRecords;

constexpr std::size_t kWorkSize = puzzle::format::kWorkSize;
constexpr std::size_t kPuzzleSize = puzzle::format::kAcrosticSize;

const make::MakeEntry kStitch = Entry("A stitch in time saves nine men", "An old saying", "proverbs",
                                      "form a word for old sayings.");
const make::MakeEntry kLetters = Entry("AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHH IIII JJJJ KKKK", "Four of each",
                                       "ABCDEFGHIJKLM", "run through the alphabet.");
const make::MakeEntry kWorld = Entry("All the world's a stage and all the men and women merely players",
                                     "Life as a play", "BARD IN AS YOU LIKE IT", "name the play.");

std::vector<std::string> Clues(const std::string& workFile) {
  std::vector<std::string> clues;
  for (const WorkRecord& r : WorkRecords(workFile)) clues.push_back(r.acrostic.description.str());
  return clues;
}

// The descriptions of a puzzle file's records, the author's name first.
std::vector<std::string> PuzzleClues(const std::string& puzzleFile) {
  const Bytes bytes = ReadFileBytes(puzzleFile);
  std::vector<std::string> clues;
  for (std::size_t at = 0; at + kPuzzleSize <= bytes.size(); at += kPuzzleSize) {
    const uint8_t* description = bytes.data() + at + puzzle::format::kDescription;
    clues.emplace_back(reinterpret_cast<const char*>(description) + 1, description[0]);
  }
  return clues;
}

std::vector<std::string> Hidden() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (entry.path().filename().string()[0] == '.') names.push_back(entry.path().filename().string());
  return names;
}

// Another program writing `name` anew, as every writer of ours does: a whole
// new file renamed over it.
void WrittenAnewElsewhere(const std::string& name, const Bytes& bytes) {
  oq::testing::WriteFileBytes(name + ".other", bytes);
  ASSERT_EQ(std::rename((name + ".other").c_str(), name.c_str()), 0);
}

Bytes RecordsOf(const Bytes& file, std::initializer_list<std::size_t> numbers) {
  Bytes out;
  for (std::size_t n : numbers)
    out.insert(out.end(), file.begin() + static_cast<long>(n * kWorkSize),
               file.begin() + static_cast<long>((n + 1) * kWorkSize));
  return out;
}

// Two processes taking turns: each Pass lets the other's next Await return.
class Turns {
 public:
  Turns() {
    if (::pipe(toChild_) != 0 || ::pipe(toParent_) != 0) throw std::runtime_error("pipe");
  }
  ~Turns() {
    for (int fd : {toChild_[0], toChild_[1], toParent_[0], toParent_[1]})
      if (fd >= 0) ::close(fd);
  }
  void BeParent() { Keep(toChild_[1], toParent_[0]); }
  void BeChild() { Keep(toParent_[1], toChild_[0]); }
  void Pass() {
    const char token = 't';
    if (::write(out_, &token, 1) != 1) throw std::runtime_error("pass");
  }
  // The other's turn is over, or 30 s went by: a fault of the test, which
  // must not hang.
  void Await() {
    pollfd p{in_, POLLIN, 0};
    char token;
    if (::poll(&p, 1, 30000) != 1 || ::read(in_, &token, 1) != 1) throw std::runtime_error("the other never passed");
  }

 private:
  void Keep(int out, int in) {
    for (int* fd : {&toChild_[0], &toChild_[1], &toParent_[0], &toParent_[1]})
      if (*fd != out && *fd != in) {
        ::close(*fd);
        *fd = -1;
      }
    out_ = out;
    in_ = in;
  }
  int toChild_[2] = {-1, -1}, toParent_[2] = {-1, -1};
  int out_ = -1, in_ = -1;
};

class CreatorFilesTest : public CreatorTest {
 protected:
  // Runs `body` in a process of its own in this folder (another creator with
  // this fixture's console and keys, which the child has a copy of, or
  // oquilane-make); its answer is the child's exit status.
  static pid_t Spawn(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    int status = 120;
    try {
      status = body();
    } catch (...) {
    }
    ::_exit(status);
  }
  static int Reap(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The creator to the end of its script, in a child: 0 when it came back
  // from the creator with every key taken.
  int RunToTheEnd(int runs = 1) {
    for (int i = 0; i < runs; ++i) RunCreator();
    return console.ScriptEmpty() ? 0 : 1;
  }
  // oquilane-make --force in a process of its own, as when it runs in
  // another terminal meanwhile.
  static int MakeElsewhere(const std::string& author, const std::vector<make::MakeEntry>& entries,
                           const std::string& name) {
    return Reap(Spawn([&] {
      std::ofstream("other-input.txt") << testing::MakeInputText(author, entries);
      std::ostringstream out, err;
      const int status = make::RunMake({"--force", "other-input.txt", name}, out, err);
      std::filesystem::remove("other-input.txt");
      return status;
    }));
  }

  // The name box and the author's name, as they stand, accepted.
  void Open(const std::string& name) {
    Type(name);
    Key(kEnter);
    Key(kF10);
  }
  void Add(const make::MakeEntry& e) {
    Key('A');
    TypeAcrostic(e);
  }
  // The Edit of the acrostic `down` lines down the view's list, up to the
  // Save menu: the quotation and clue kept, a new phrase and sentence.
  void EditUpToSave(int down, const std::string& phrase, const std::string& sentence) {
    Key('V');
    for (int i = 0; i < down; ++i) Key(tui::kKeyDown);
    Key(kEnter);
    Key('E');
    Key(kF10);
    Key(kF10);
    Key(' ');
    Type(phrase);
    Key(kEnter);
    Field(sentence);
  }
  // A message shown at any time of the run.
  bool Told(const std::string& message) const {
    for (const auto& shot : console.shots)
      if (shot.screen.RowBytes(21, 3, 78) == text::PadCenter(message, 76, ' ')) return true;
    return false;
  }
};

// Two creators on one working file, each adding an acrostic and saving it,
// then quitting one after the other, in either order: both acrostics are in
// the working file and in the puzzle file, with the one that was there.
TEST_F(CreatorFilesTest, TwoCreatorsOnOneFileKeepBothAcrostics) {
  for (const bool firstQuitsFirst : {true, false}) {
    SCOPED_TRACE(firstQuitsFirst ? "the first to add quits first" : "the last to add quits first");
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
    MakeFiles({kLetters}, "DUP");
    // The first creator opens the file, then the second; the first adds an
    // acrostic, then the second; then one quits, then the other.
    Turns turns;
    const pid_t other = Spawn([&] {
      turns.BeChild();
      Meanwhile([&] { turns.Await(); });
      Open("DUP");
      Meanwhile([&] {
        turns.Pass();
        turns.Await();
      });
      Add(kWorld);
      if (firstQuitsFirst)
        Meanwhile([&] {
          turns.Pass();
          turns.Await();
        });
      Key('Q');
      const int status = RunToTheEnd();
      if (!firstQuitsFirst) turns.Pass();
      return status;
    });
    turns.BeParent();
    Open("DUP");
    Meanwhile([&] {
      turns.Pass();
      turns.Await();
    });
    Add(kStitch);
    Meanwhile([&] {
      turns.Pass();
      turns.Await();
    });
    Key('Q');
    EXPECT_NO_THROW(RunCreator());
    if (firstQuitsFirst) turns.Pass();
    EXPECT_EQ(Reap(other), 0) << "the other creator did not run to its end";

    const std::vector<std::string> clues = {"Jo Quill", "Four of each", "An old saying", "Life as a play"};
    EXPECT_EQ(Clues("DUP.oqs"), clues);
    EXPECT_EQ(PuzzleClues("DUP.OQL"), clues);
    EXPECT_EQ(Hidden(), std::vector<std::string>{});
  }
}

// X adds an acrostic; meanwhile Y opens the file, quits (the file is written
// anew), opens it again, adds another and quits; then X quits. X's Quit finds
// the file it holds replaced, reads the new one, which holds X's acrostic
// too, and builds from it.
TEST_F(CreatorFilesTest, AStaleQuitBuildsFromTheFileAnotherCreatorRebuilt) {
  Turns turns;
  const pid_t other = Spawn([&] {
    turns.BeChild();
    Meanwhile([&] { turns.Await(); });
    Open("FOO");
    Key('Q');
    Open("FOO");
    Add(kWorld);
    Key('Q');
    const int status = RunToTheEnd(2);
    turns.Pass();
    return status;
  });
  turns.BeParent();
  Type("FOO");
  Key(kEnter);
  Field("Jo Quill");
  Add(kStitch);
  Meanwhile([&] {
    turns.Pass();
    turns.Await();
  });
  Key('Q');
  EXPECT_NO_THROW(RunCreator());
  EXPECT_EQ(Reap(other), 0);

  const std::vector<std::string> clues = {"Jo Quill", "An old saying", "Life as a play"};
  EXPECT_EQ(Clues("FOO.oqs"), clues);
  EXPECT_EQ(PuzzleClues("FOO.OQL"), clues);
  EXPECT_FALSE(Told("The Oquilane file could not be made: the disk reported an error."));
}

// oquilane-make --force writes both files while a creator has the working
// file open. A creator that added nothing quits without removing either
// file or changing what is in them; one that added an acrostic keeps its own
// file under a new name, says so, and leaves oquilane-make's files alone.
TEST_F(CreatorFilesTest, QuitAfterOquilaneMakeForceLeavesItsFiles) {
  struct Case {
    const char* what;
    bool added;
  };
  for (const Case c : {Case{"nothing added", false}, Case{"an acrostic added", true}}) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
    Type("foo");
    Key(kEnter);
    Field("Jo Quill");
    if (c.added) Add(kStitch);
    Bytes made, madePuzzle;
    Meanwhile([&] {
      EXPECT_EQ(MakeElsewhere("Mo Maker", {kLetters, kWorld}, "foo"), 0);
      made = ReadFileBytes("foo.oqs");
      madePuzzle = ReadFileBytes("foo.OQL");
    });
    Key('Q');
    if (c.added) Key(' ');
    EXPECT_NO_THROW(RunCreator());
    EXPECT_TRUE(console.ScriptEmpty());

    ASSERT_EQ(made.size(), 3 * kWorkSize);
    EXPECT_EQ(ReadFileBytes("foo.oqs"), made);
    EXPECT_EQ(ReadFileBytes("foo.OQL"), madePuzzle);
    if (c.added) {
      EXPECT_TRUE(Told("Another program changed foo.oqs: yours is kept as foo1.oqs."));
      EXPECT_EQ(Clues("foo1.oqs"), (std::vector<std::string>{"Jo Quill", "An old saying"}));
      EXPECT_FALSE(std::filesystem::exists("foo1.OQL"));
    } else {
      EXPECT_FALSE(std::filesystem::exists("foo1.oqs"));
    }
    EXPECT_EQ(Hidden(), std::vector<std::string>{});
  }
}

// An Edit saved after another program changed the file: where the acrostic
// is still there as it was read, the edit takes its place and the other
// program's acrostics stay; where it was changed, the other program's change
// stays and the edit is added as a new acrostic, with a message. A mark of an
// acrostic another program removed is not written, with a message.
TEST_F(CreatorFilesTest, AnAcrosticAnotherProgramChangedIsKeptBesideTheEdit) {
  MakeFiles({kWorld}, "OTHER");
  const Bytes world = RecordsOf(ReadFileBytes("OTHER.oqs"), {1});
  MakeFiles({kStitch, kLetters});
  const Bytes original = ReadFileBytes("PUZ.oqs");
  const Bytes header = RecordsOf(original, {0}), stitch = RecordsOf(original, {1}), letters = RecordsOf(original, {2});
  const auto join = [](std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };

  struct Case {
    const char* what;
    Bytes meanwhile;  // PUZ.oqs as the other program leaves it
    std::vector<std::string> clues;
    std::string message;
  };
  const Case cases[] = {
      {"another acrostic added", join({header, stitch, letters, world}),
       {"Jo Quill", "An old saying", "Four of each", "Life as a play"}, ""},
      {"the edited acrostic changed", join({header, world, letters}),
       {"Jo Quill", "Life as a play", "Four of each", "An old saying"},
       "Acrostic 1 was changed by another program: yours is added as Acrostic 3."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    oq::testing::WriteFileBytes("PUZ.oqs", original);
    Open("PUZ");
    EditUpToSave(0, "PROVERBS", "spell a new ending.");
    Meanwhile([&] { WrittenAnewElsewhere("PUZ.oqs", c.meanwhile); });
    Key('S');
    if (!c.message.empty()) Key(' ');
    Key('Q');
    Key('Q');
    EXPECT_NO_THROW(RunCreator());
    EXPECT_TRUE(console.ScriptEmpty());
    EXPECT_EQ(Clues("PUZ.oqs"), c.clues);
    EXPECT_EQ(PuzzleClues("PUZ.OQL"), c.clues);
    const std::vector<WorkRecord> records = WorkRecords("PUZ.oqs");
    int edited = 0;
    for (const WorkRecord& r : records) edited += r.acrostic.completionSentence.str() == "spell a new ending.";
    EXPECT_EQ(edited, 1);
    if (!c.message.empty()) {
      EXPECT_TRUE(Told(c.message));
    }
  }

  oq::testing::WriteFileBytes("PUZ.oqs", original);
  Open("PUZ");
  Key('V');
  Key(tui::kKeyDown);
  Key(kEnter);
  Meanwhile([&] { WrittenAnewElsewhere("PUZ.oqs", join({header, stitch})); });
  Key('D');
  Key(' ');
  Key('Q');
  EXPECT_NO_THROW(RunCreator());
  EXPECT_TRUE(console.ScriptEmpty());
  EXPECT_TRUE(Told("Acrostic 2 was changed by another program: its mark is as it was."));
  EXPECT_EQ(ReadFileBytes("PUZ.oqs"), join({header, stitch}));
}

// Another program changed the author's name while it was edited: the field
// offers the name the file holds now, to keep with F10 or edit, and the one
// typed is not written over it unseen.
TEST_F(CreatorFilesTest, AnAuthorsNameAnotherProgramChangedIsOfferedFirst) {
  MakeFiles({kLetters});
  MakeFiles({kLetters}, "MO", "Mo Maker");
  const Bytes other = ReadFileBytes("MO.oqs");
  Type("PUZ");
  Key(kEnter);
  Meanwhile([&] { WrittenAnewElsewhere("PUZ.oqs", other); });
  Key(kF10);
  Key(' ');
  const int64_t offered = Mark();
  Key(kF10);
  Key('Q');
  EXPECT_NO_THROW(RunCreator());
  EXPECT_TRUE(console.ScriptEmpty());
  EXPECT_TRUE(Told("Another program changed the Author's name: F10 keeps it, or edit it."));
  EXPECT_EQ(SeenText(offered, 32, 13, 25), text::PadRight("Mo Maker", 25, ' '));
  EXPECT_EQ(Clues("PUZ.oqs"), (std::vector<std::string>{"Mo Maker", "Four of each"}));
}

// Another program filled the file to 200 acrostics while one was typed: it
// is kept in a working file of its own, named in the message.
TEST_F(CreatorFilesTest, AnAcrosticForAFileAnotherProgramFilledIsKeptApart) {
  MakeFiles({kLetters});
  Bytes full = ReadFileBytes("PUZ.oqs");
  const Bytes one = RecordsOf(full, {1});
  for (int i = 1; i < kMaxWorkAcrostics; ++i) full.insert(full.end(), one.begin(), one.end());
  Open("PUZ");
  Key('A');
  TypeAcrosticUpToSave(kStitch);
  Meanwhile([&] { WrittenAnewElsewhere("PUZ.oqs", full); });
  Key('S');
  Key(' ');
  Key('Q');
  EXPECT_NO_THROW(RunCreator());
  EXPECT_TRUE(console.ScriptEmpty());
  EXPECT_TRUE(Told("Another program filled PUZ.oqs: yours is kept in PUZ1.oqs."));
  EXPECT_EQ(ReadFileBytes("PUZ.oqs").size(), 201 * kWorkSize);
  EXPECT_EQ(Clues("PUZ1.oqs"), (std::vector<std::string>{"Jo Quill", "An old saying"}));
}

// What a writer killed halfway left at the end of the file (a part of a
// record, as an older creator writing in place could leave) goes with the
// next write, the author's name here; an Add puts its record after the last
// whole one.
TEST_F(CreatorFilesTest, AWriteCutsOffAnIncompleteLastRecord) {
  MakeFiles({kLetters});
  const Bytes whole = ReadFileBytes("PUZ.oqs");
  Bytes torn = whole;
  torn.resize(torn.size() + 1000, 0xEE);
  oq::testing::WriteFileBytes("PUZ.oqs", torn);
  Open("PUZ");
  Bytes named;
  Meanwhile([&] { named = ReadFileBytes("PUZ.oqs"); });
  Add(kStitch);
  Bytes added;
  Meanwhile([&] { added = ReadFileBytes("PUZ.oqs"); });
  Key('Q');
  EXPECT_NO_THROW(RunCreator());
  EXPECT_EQ(named, whole);
  ASSERT_EQ(added.size(), whole.size() + kWorkSize);
  EXPECT_TRUE(std::equal(whole.begin(), whole.end(), added.begin()));
  EXPECT_EQ(Clues("PUZ.oqs"), (std::vector<std::string>{"Jo Quill", "Four of each", "An old saying"}));
}

// A write that fails (no room on the disk, torn on the way; a flush that
// fails; another writer holding the file past the wait) keeps what was typed
// on the screen with the reason; the file is as it was, whole, with nothing
// of the write beside it; saving again once the disk takes it writes it.
TEST_F(CreatorFilesTest, AFailedWriteKeepsWhatWasTypedToSaveAgain) {
  enum class Fault { kNoRoom, kFlush, kHeldLock };
  enum class Step { kAuthor, kAdd, kEdit };
  const struct {
    Fault fault;
    const char* reason;
  } faults[] = {
      {Fault::kNoRoom, "there is no room on the disk"},
      {Fault::kFlush, "the disk reported an error"},
      {Fault::kHeldLock, "another program is writing this file"},
  };
  MakeFiles({kLetters});
  const Bytes original = ReadFileBytes("PUZ.oqs");
  for (const auto& f : faults) {
    for (const Step step : {Step::kAuthor, Step::kAdd, Step::kEdit}) {
      const char* const steps[] = {"author", "Add", "Edit"};
      SCOPED_TRACE(std::string(f.reason) + ", " + steps[static_cast<int>(step)]);
      oq::testing::WriteFileBytes("PUZ.oqs", original);
      bool armed = false;
      int held = -1;
      oq::testing::VirtualWaitClock clock;
      oq::testing::FaultyFiles files;
      files.tornWrites = true;
      files.failWhen = [&](const oq::testing::FileCallInfo& call) {
        if (!armed || !platform::IsTemporaryName(call.name, "PUZ.oqs")) return 0;
        if (f.fault == Fault::kNoRoom && call.call == oq::testing::FileCall::kWrite) return ENOSPC;
        if (f.fault == Fault::kFlush && call.call == oq::testing::FileCall::kFlush) return EIO;
        return 0;
      };
      const auto arm = [&] {
        armed = true;
        if (f.fault == Fault::kHeldLock) {
          held = ::open("PUZ.oqs", O_RDONLY | O_CLOEXEC);
          ::flock(held, LOCK_EX);
        }
      };
      Bytes atTheMessage;
      std::vector<std::string> hiddenAtTheMessage;
      const auto disarm = [&] {
        atTheMessage = ReadFileBytes("PUZ.oqs");
        hiddenAtTheMessage = Hidden();
        armed = false;
        if (held >= 0) ::close(held);
        held = -1;
      };
      Type("PUZ");
      Key(kEnter);
      std::string message = "The Acrostic could not be saved: " + std::string(f.reason) + ".";
      if (step == Step::kAuthor) {
        Meanwhile(arm);
        Key(kF10);
        Meanwhile(disarm);
        Key(' ');
        Key(kF10);
        message = "The Author's name could not be saved: " + std::string(f.reason) + ".";
      } else {
        Key(kF10);
        if (step == Step::kAdd) {
          Key('A');
          TypeAcrosticUpToSave(kStitch);
        } else {
          EditUpToSave(0, kLetters.phrase, "spell a new ending.");
        }
        Meanwhile(arm);
        Key('S');
        Meanwhile(disarm);
        Key(' ');
        Key('S');
        if (step == Step::kEdit) Key('Q');
      }
      Key('Q');
      EXPECT_NO_THROW(RunCreator());
      EXPECT_TRUE(console.ScriptEmpty());
      EXPECT_TRUE(Told(message)) << message;
      EXPECT_EQ(atTheMessage, original) << "the failed write changed the file";
      EXPECT_EQ(hiddenAtTheMessage, std::vector<std::string>{}) << "the failed write left something beside it";
      const std::vector<std::string> clues = Clues("PUZ.oqs");
      if (step == Step::kAdd) {
        EXPECT_EQ(clues, (std::vector<std::string>{"Jo Quill", "Four of each", "An old saying"}));
      } else if (step == Step::kEdit) {
        EXPECT_EQ(WorkRecords("PUZ.oqs").at(1).acrostic.completionSentence.str(), "spell a new ending.");
      }
      EXPECT_EQ(PuzzleClues("PUZ.OQL"), clues);
      console.shots.clear();
    }
  }
}

// Add over a real limit on the size of the files the process may write: the
// write fails with EFBIG (SIGXFSZ ignored), the author is told the file would
// be too large, the file is whole and as it was, and the acrostic is saved
// once the limit is lifted.
TEST_F(CreatorFilesTest, AddOverARealFileSizeLimitKeepsTheAcrostic) {
  MakeFiles({kLetters, kWorld, kLetters, kWorld, kLetters, kWorld, kLetters, kWorld});
  const Bytes original = ReadFileBytes("PUZ.oqs");
  ASSERT_GT(original.size(), 16u * 1024);
  struct rlimit unlimited {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
  const pid_t child = Spawn([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    bool sameAtTheMessage = false;
    Open("PUZ");
    Meanwhile([] {
      struct rlimit small {};
      ::getrlimit(RLIMIT_FSIZE, &small);
      small.rlim_cur = 16 * 1024;
      ::setrlimit(RLIMIT_FSIZE, &small);
    });
    Add(kStitch);
    Meanwhile([&] {
      sameAtTheMessage = ReadFileBytes("PUZ.oqs") == original && Hidden().empty();
      ::setrlimit(RLIMIT_FSIZE, &unlimited);
    });
    Key(' ');
    Key('S');
    Key('Q');
    if (RunToTheEnd() != 0) return 1;
    if (!Told("The Acrostic could not be saved: the file would be too large.")) return 2;
    return sameAtTheMessage ? 0 : 3;
  });
  EXPECT_EQ(Reap(child), 0) << "1: the script did not run to its end; 2: no message; 3: the file changed";
  EXPECT_EQ(Clues("PUZ.oqs").size(), 10u);
  EXPECT_EQ(Clues("PUZ.oqs").back(), "An old saying");
  EXPECT_EQ(Hidden(), std::vector<std::string>{});
}

}  // namespace
}  // namespace oq::creator
