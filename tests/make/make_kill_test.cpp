// The real oquilane-make killed with SIGKILL at random points while it writes
// a large puzzle set, over old files (with --force) and in an empty folder,
// alone or while a second run writes the same files. Whenever it dies,
// NAME.oqs and NAME.OQL are each whole, old or new (or not there yet, where
// there was none), a second run beside it finishes with the new files, and
// one run with --force afterwards leaves exactly the new files, so that what
// a killed run left never blocks a plain run for longer. The real creator,
// on a terminal of its own, is killed the same way while its Add writes a
// large working file. The kill points are seeded; the trials bounded.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "puzzle/record_format.h"
#include "support/scratch_dir.h"
#include "support/seeded_random.h"

namespace oq::make {
namespace {

namespace fs = std::filesystem;
using oq::testing::Bytes;
using Clock = std::chrono::steady_clock;

const std::string kMake = std::string(OQ_BINARY_DIR) + "/src/shell/oquilane-make";
const std::string kGame = std::string(OQ_BINARY_DIR) + "/src/shell/oquilane";

// 200 acrostics: the most a file holds, about half a megabyte of records.
std::string BigInput(const std::string& clue, int acrostics = 200) {
  std::string text = "author: Kim Killjoy\n\n";
  for (int i = 0; i < acrostics; ++i) {
    const std::string tag = {static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26)};
    text += "quotation: A stitch in time saves nine men\ndescription: " + clue + " " + tag +
            "\nphrase: proverbs\nsentence: form a word for old sayings.\n\n";
  }
  return text;
}

// Starts the program in `dir`; its output goes nowhere.
pid_t Start(const std::string& dir, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(kMake.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(120);
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) ::_exit(122);
    ::execv(kMake.c_str(), argv.data());
    ::_exit(121);
  }
  return pid;
}

int Finish(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunToEnd(const std::string& dir, const std::vector<std::string>& args) { return Finish(Start(dir, args)); }

std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Waits until the first file of the run appears (the writing has begun), or
// the run has ended. Returns false when it ended first.
bool WaitForWriting(pid_t pid, const std::string& dir) {
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (Clock::now() < deadline) {
    // The files on the way are hidden ones of their own: .BIG.oqs.*.tmp and
    // .BIG.OQL.*.tmp.
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().filename().string().find(".BIG.") == 0) return true;
    int status;
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      // Reaped already: let the caller's wait find nothing to wait for.
      return false;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  return false;
}

void Fill(const std::string& dir, const std::string& input, const Bytes* work, const Bytes* puzzle) {
  fs::remove_all(dir);
  fs::create_directory(dir);
  oq::testing::WriteFileBytes(dir + "/in.txt", Bytes(input.begin(), input.end()));
  if (work) oq::testing::WriteFileBytes(dir + "/BIG.oqs", *work);
  if (puzzle) oq::testing::WriteFileBytes(dir + "/BIG.OQL", *puzzle);
}

// The old and the new files of a big input, as one run writes each, and how
// long the writing of the new ones takes from its first file on.
struct BigFiles {
  std::string oldInput = BigInput("Old clue"), newInput = BigInput("New clue");
  Bytes oldWork, oldPuzzle, newWork, newPuzzle;
  long writeMicros = 0;
};

void MakeBigFiles(BigFiles& big) {
  ASSERT_TRUE(fs::exists(kMake)) << kMake;
  Fill("ref", big.oldInput, nullptr, nullptr);
  ASSERT_EQ(RunToEnd("ref", {"in.txt", "BIG"}), 0);
  big.oldWork = oq::testing::ReadFileBytes("ref/BIG.oqs");
  big.oldPuzzle = oq::testing::ReadFileBytes("ref/BIG.OQL");
  Fill("ref", big.newInput, nullptr, nullptr);
  pid_t measured = Start("ref", {"in.txt", "BIG"});
  ASSERT_TRUE(WaitForWriting(measured, "ref"));
  const auto writing = Clock::now();
  ASSERT_EQ(Finish(measured), 0);
  big.writeMicros =
      std::max<long>(1000, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - writing).count());
  big.newWork = oq::testing::ReadFileBytes("ref/BIG.oqs");
  big.newPuzzle = oq::testing::ReadFileBytes("ref/BIG.OQL");
  ASSERT_EQ(big.newPuzzle.size(), 201u * 2502u);
  ASSERT_NE(big.newWork, big.oldWork);
}

TEST(MakeKillTest, KilledAnywhereLeavesWholeFilesAndOneForceClearsTheRest) {
  oq::testing::ScratchDir scratch(/*inMemory=*/true);
  BigFiles big;
  ASSERT_NO_FATAL_FAILURE(MakeBigFiles(big));
  const std::string& newInput = big.newInput;
  const Bytes &oldWork = big.oldWork, &oldPuzzle = big.oldPuzzle, &newWork = big.newWork,
              &newPuzzle = big.newPuzzle;
  const long writeMicros = big.writeMicros;

  const std::vector<std::string> results = {"BIG.OQL", "BIG.oqs", "in.txt"};
  oq::testing::Rng rng(0x5161);
  // On a loaded machine a sleep overshoots and the measured writing time may
  // be too long for this run, so a kill that came after the end narrows the
  // window, and trials go on (up to a bound) until enough kills landed midway.
  const int kTrials = 40, kMaxTrials = 160;
  long window = writeMicros * 11 / 10;
  int midway = 0;
  for (int trial = 0; trial < kMaxTrials && (trial < kTrials || midway < kTrials / 4); ++trial) {
    const bool oldFiles = trial % 2 == 0;
    const long delay = rng.Below(static_cast<int>(window));
    SCOPED_TRACE("trial " + std::to_string(trial) + (oldFiles ? ", old files" : ", empty folder") + ", killed " +
                 std::to_string(delay) + " us into " + std::to_string(writeMicros) + " us of writing");
    Fill("run", newInput, oldFiles ? &oldWork : nullptr, oldFiles ? &oldPuzzle : nullptr);
    pid_t pid = Start("run", oldFiles ? std::vector<std::string>{"--force", "in.txt", "BIG"}
                                      : std::vector<std::string>{"in.txt", "BIG"});
    if (WaitForWriting(pid, "run")) {
      std::this_thread::sleep_for(std::chrono::microseconds(delay));
      ::kill(pid, SIGKILL);
      int status;
      ::waitpid(pid, &status, 0);
    }

    const bool workThere = fs::exists("run/BIG.oqs"), puzzleThere = fs::exists("run/BIG.OQL");
    const Bytes work = oq::testing::ReadFileBytes("run/BIG.oqs");
    const Bytes puzzle = oq::testing::ReadFileBytes("run/BIG.OQL");
    if (oldFiles) {
      ASSERT_TRUE(workThere && puzzleThere) << "an old file is gone";
      EXPECT_TRUE(work == oldWork || work == newWork) << "the working file is torn";
      EXPECT_TRUE(puzzle == oldPuzzle || puzzle == newPuzzle) << "the puzzle file is torn";
    } else {
      EXPECT_TRUE(!workThere || work == newWork) << "the working file is torn";
      EXPECT_TRUE(!puzzleThere || puzzle == newPuzzle) << "the puzzle file is torn";
    }
    if (Listing("run") != results)
      ++midway;
    else
      window = std::max<long>(200, window * 3 / 4);

    // One --force finishes the job and leaves nothing else behind.
    ASSERT_EQ(RunToEnd("run", {"--force", "in.txt", "BIG"}), 0);
    EXPECT_EQ(Listing("run"), results);
    EXPECT_TRUE(oq::testing::ReadFileBytes("run/BIG.oqs") == newWork);
    EXPECT_TRUE(oq::testing::ReadFileBytes("run/BIG.OQL") == newPuzzle);
    // Without the results, a plain run finds nothing in its way.
    fs::remove("run/BIG.oqs");
    fs::remove("run/BIG.OQL");
    EXPECT_EQ(RunToEnd("run", {"in.txt", "BIG"}), 0);
  }
  EXPECT_GE(midway, kTrials / 4) << "too few kills landed while the files were being written";
}

// Two runs over the same old files at once, one of them killed at a random
// point: the other waits for its turn at each file, finds what the killed one
// left in its way (or not), and ends with the whole new files.
TEST(MakeKillTest, TwoWritersAtOnceWhileOneIsKilled) {
  oq::testing::ScratchDir scratch(/*inMemory=*/true);
  BigFiles big;
  ASSERT_NO_FATAL_FAILURE(MakeBigFiles(big));

  const std::vector<std::string> results = {"BIG.OQL", "BIG.oqs", "in.txt"};
  const std::vector<std::string> force = {"--force", "in.txt", "BIG"};
  oq::testing::Rng rng(0x2A2B);
  for (int trial = 0; trial < 24; ++trial) {
    const long delay = rng.Below(static_cast<int>(big.writeMicros));
    SCOPED_TRACE("trial " + std::to_string(trial) + ", one killed " + std::to_string(delay) + " us into writing");
    Fill("run", big.newInput, &big.oldWork, &big.oldPuzzle);
    const pid_t killed = Start("run", force);
    const pid_t other = Start("run", force);
    if (WaitForWriting(killed, "run")) {
      std::this_thread::sleep_for(std::chrono::microseconds(delay));
      ::kill(killed, SIGKILL);
    }
    Finish(killed);
    EXPECT_EQ(Finish(other), 0) << "the run beside the killed one failed";
    EXPECT_TRUE(oq::testing::ReadFileBytes("run/BIG.oqs") == big.newWork) << "the working file is not the new one";
    EXPECT_TRUE(oq::testing::ReadFileBytes("run/BIG.OQL") == big.newPuzzle) << "the puzzle file is not the new one";

    ASSERT_EQ(RunToEnd("run", force), 0);
    EXPECT_EQ(Listing("run"), results);
  }
}

// The real game on a pseudo-terminal of 80 x 25 of its own, driven by the
// bytes its keys send and read back as what it paints.
class GameOnTerminal {
 public:
  explicit GameOnTerminal(const std::string& dir) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    ::ioctl(master_, TIOCSWINSZ, &size);
    const std::string slave = ::ptsname(master_);
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setsid();
      const int s = ::open(slave.c_str(), O_RDWR);
      for (int fd : {0, 1, 2}) ::dup2(s, fd);
      if (s > 2) ::close(s);
      ::close(master_);
      if (::chdir(dir.c_str()) != 0) ::_exit(120);
      ::setenv("TERM", "xterm-256color", 1);
      ::setenv("LC_ALL", "C.UTF-8", 1);
      ::execl(kGame.c_str(), kGame.c_str(), "/nl", static_cast<char*>(nullptr));
      ::_exit(121);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~GameOnTerminal() {
    Kill();
    if (master_ >= 0) ::close(master_);
  }
  pid_t Pid() const { return pid_; }

  // Takes in what the game painted so far, so that it never waits on a full
  // terminal.
  void Drain() {
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) return;
      seen_.append(buffer, static_cast<std::size_t>(n));
    }
  }
  // Sends a key's bytes once `text` was painted since the last key.
  bool After(const std::string& text, const std::string& keys) {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    for (;;) {
      Drain();
      if (seen_.find(text) != std::string::npos) break;
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    seen_.clear();
    return ::write(master_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  }
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  std::string seen_;
};

// Whether a temporary of the working file's writers is beside it.
bool WritingBeside(const std::string& dir) {
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find(".BIG.oqs.") == 0) return true;
  return false;
}

// The creator opens BIG.oqs and types one acrostic up to its Save menu.
bool TypeAnAcrostic(GameOnTerminal& game) {
  const std::string f1 = "\x1bOP", f10 = "\x1b[21~";
  return game.After("Create Oquilane", f1) && game.After("Enter filename", "BIG\r") &&
         game.After("Author's Name", f10) && game.After("Acrostic(s)", "a") &&
         game.After("QUOTATION", "A stitch in time saves nine men" + f10) &&
         game.After("Description", "An old saying" + f10) && game.After("continue", " ") &&
         game.After("blanks", "proverbs\r") && game.After("sentence", "form a word for old sayings." + f10) &&
         game.After("Abandon", "");
}

// The creator killed while its Add writes a working file of 199 acrostics,
// anew beside the old one: the name holds the old file or the old file with
// the new acrostic after its last one, never anything between; what the
// killed Add left beside it goes with the next writer of the file.
TEST(MakeKillTest, CreatorKilledDuringAddLeavesTheWorkingFileWhole) {
  ASSERT_TRUE(fs::exists(kGame)) << kGame;
  oq::testing::ScratchDir scratch(/*inMemory=*/true);
  const std::string input = BigInput("Old clue", 199);
  Fill("ref", input, nullptr, nullptr);
  ASSERT_EQ(RunToEnd("ref", {"in.txt", "BIG"}), 0);
  const Bytes old = oq::testing::ReadFileBytes("ref/BIG.oqs");
  const Bytes oldPuzzle = oq::testing::ReadFileBytes("ref/BIG.OQL");
  constexpr std::size_t kWork = puzzle::format::kWorkSize;
  const auto added = [&old](const Bytes& now) {
    if (now.size() != old.size() + kWork || !std::equal(old.begin(), old.end(), now.begin())) return false;
    const uint8_t* clue = now.data() + old.size() + puzzle::format::kEmbeddedAcrostic + puzzle::format::kDescription;
    return std::string(reinterpret_cast<const char*>(clue) + 1, clue[0]) == "An old saying";
  };

  // How long the Add writes, from its new file's first sight to its last.
  long writeMicros = 0;
  {
    Fill("run", input, &old, &oldPuzzle);
    GameOnTerminal game("run");
    ASSERT_TRUE(TypeAnAcrostic(game)) << "the creator did not come to its Save menu";
    ASSERT_TRUE(game.After("", "s"));
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (!WritingBeside("run") && Clock::now() < deadline) game.Drain();
    const auto writing = Clock::now();
    while (WritingBeside("run") && Clock::now() < deadline) game.Drain();
    writeMicros =
        std::max<long>(200, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - writing).count());
    ASSERT_TRUE(game.After("200 Acrostic(s)", ""));
    ASSERT_TRUE(added(oq::testing::ReadFileBytes("run/BIG.oqs")));
  }

  oq::testing::Rng rng(0x0ADD);
  const int kTrials = 24, kMaxTrials = 96;
  long window = writeMicros * 11 / 10;
  int midway = 0;
  for (int trial = 0; trial < kMaxTrials && (trial < kTrials || midway < kTrials / 4); ++trial) {
    const long delay = rng.Below(static_cast<int>(window));
    SCOPED_TRACE("trial " + std::to_string(trial) + ", killed " + std::to_string(delay) + " us into " +
                 std::to_string(writeMicros) + " us of writing");
    Fill("run", input, &old, &oldPuzzle);
    {
      GameOnTerminal game("run");
      ASSERT_TRUE(TypeAnAcrostic(game)) << "the creator did not come to its Save menu";
      ASSERT_TRUE(game.After("", "s"));
      const auto deadline = Clock::now() + std::chrono::seconds(20);
      while (!WritingBeside("run") && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(20));
      std::this_thread::sleep_for(std::chrono::microseconds(delay));
      game.Kill();
    }
    const Bytes now = oq::testing::ReadFileBytes("run/BIG.oqs");
    EXPECT_TRUE(now == old || added(now)) << "the working file is torn: " << now.size() << " bytes";
    if (WritingBeside("run"))
      ++midway;
    else
      window = std::max<long>(100, window * 3 / 4);
    // The next writer of the working file clears the killed Add's file away.
    ASSERT_EQ(RunToEnd("run", {"--force", "in.txt", "BIG"}), 0);
    EXPECT_EQ(Listing("run"), (std::vector<std::string>{"BIG.OQL", "BIG.oqs", "in.txt"}));
    EXPECT_EQ(oq::testing::ReadFileBytes("run/BIG.oqs"), old);
  }
  EXPECT_GE(midway, kTrials / 4) << "too few kills landed while the working file was being written";
}

}  // namespace
}  // namespace oq::make
