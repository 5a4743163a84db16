// The real oquilane-make killed with SIGKILL at random points while it writes
// a large puzzle set, over old files (with --force) and in an empty folder,
// alone or while a second run writes the same files. Whenever it dies,
// NAME.oqs and NAME.OQL are each whole, old or new (or not there yet, where
// there was none), a second run beside it finishes with the new files, and
// one run with --force afterwards leaves exactly the new files, so that what
// a killed run left never blocks a plain run for longer. The kill points are
// seeded; the trials bounded.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/scratch_dir.h"
#include "support/seeded_random.h"

namespace oq::make {
namespace {

namespace fs = std::filesystem;
using oq::testing::Bytes;
using Clock = std::chrono::steady_clock;

const std::string kMake = std::string(OQ_BINARY_DIR) + "/src/shell/oquilane-make";

// 200 acrostics: the most a file holds, about half a megabyte of records.
std::string BigInput(const std::string& clue) {
  std::string text = "author: Kim Killjoy\n\n";
  for (int i = 0; i < 200; ++i) {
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

}  // namespace
}  // namespace oq::make
