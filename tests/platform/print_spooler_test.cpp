// The print spooler against fake spoolers in a scratch directory: scripts
// that record their arguments and standard input, refuse, die, chatter on
// their output, never read or never return. Also which PATH entries are searched, and the
// terminal console handing its printer channel to the spooler it was given.
#include "platform/print_spooler.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/terminal/terminal_console.h"
#include "support/scratch_dir.h"

namespace oq::platform {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  auto bytes = oq::testing::ReadFileBytes(path.string());
  return std::string(bytes.begin(), bytes.end());
}

// PATH as a test wants it, put back afterwards.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& value) {
    if (const char* old = std::getenv("PATH")) old_ = old;
    setenv("PATH", value.c_str(), 1);
  }
  ~ScopedPath() {
    if (old_)
      setenv("PATH", old_->c_str(), 1);
    else
      unsetenv("PATH");
  }

 private:
  std::optional<std::string> old_;
};

class PrintSpoolerTest : public ::testing::Test {
 protected:
  // An executable shell script `name` in `dir` (made if needed) whose body
  // runs after it has noted its arguments, one a line, in NAME.args.
  fs::path Fake(const std::string& dir, const std::string& name, const std::string& body) {
    fs::path d = scratch_.Path() / dir;
    fs::create_directories(d);
    fs::path script = d / name;
    std::ofstream(script) << "#!/bin/sh\n"
                          << "printf '%s\\n' \"$@\" > '" << Record(name + ".args").string() << "'\n"
                          << body << "\n";
    fs::permissions(script, fs::perms::owner_all);
    return script;
  }
  // Keeps the job it is given in NAME.job, then exits with `status`.
  fs::path Recorder(const std::string& dir, const std::string& name, int status = 0) {
    return Fake(dir, name, "/bin/cat > '" + Record(name + ".job").string() + "'\nexit " + std::to_string(status));
  }
  fs::path Record(const std::string& file) const { return scratch_.Path() / file; }
  std::string Bin() const { return (scratch_.Path() / "bin").string(); }

  oq::testing::ScratchDir scratch_;
};

TEST_F(PrintSpoolerTest, LpElseLprWithTheirFixedArguments) {
  struct Case {
    const char* name;
    bool lp, lpr;
    const char* used;  // nullptr: not ready
    const char* args;
  };
  const Case cases[] = {
      {"both", true, true, "lp", "-s\n-t\nOquilane request form\n"},
      {"lpr only", false, true, "lpr", "-T\nOquilane request form\n"},
      {"lp only", true, false, "lp", "-s\n-t\nOquilane request form\n"},
      {"neither", false, false, nullptr, ""},
  };
  const char raw[] = "Name : ____\r\n\r\nAddress\0\xFF\r\n\f";
  const std::string job(raw, sizeof raw - 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Bin());
    for (const char* f : {"lp.args", "lp.job", "lpr.args", "lpr.job"}) fs::remove(Record(f));
    fs::create_directories(Bin());
    if (c.lp) Recorder("bin", "lp");
    if (c.lpr) Recorder("bin", "lpr");
    ScopedPath path(Bin());
    PrintSpooler spooler;
    EXPECT_EQ(spooler.Ready(), c.used != nullptr);
    EXPECT_EQ(spooler.Print(job), c.used != nullptr);
    if (!c.used) continue;
    std::string used = c.used, other = used == "lp" ? "lpr" : "lp";
    EXPECT_EQ(ReadText(Record(used + ".job")), job);
    EXPECT_EQ(ReadText(Record(used + ".args")), c.args);
    EXPECT_FALSE(fs::exists(Record(other + ".args")));
  }
}

TEST_F(PrintSpoolerTest, ArgumentsGoAsTheyAreWithoutAShell) {
  fs::path fake = Recorder("bin", "spool");
  PrintSpooler spooler({{fake.string(), "two words", "*", "$HOME", "a;b", "`x`"}});
  ASSERT_TRUE(spooler.Print("x"));
  EXPECT_EQ(ReadText(Record("spool.args")), "two words\n*\n$HOME\na;b\n`x`\n");
}

TEST_F(PrintSpoolerTest, ARefusedOrBrokenJobIsNotTaken) {
  struct Case {
    const char* name;
    std::string body;
  };
  const Case cases[] = {
      {"non-zero exit", "/bin/cat >/dev/null; exit 3"},
      {"killed", "kill -KILL $$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintSpooler spooler({{Fake("bin", "lp", c.body).string()}});
    EXPECT_TRUE(spooler.Ready());
    EXPECT_FALSE(spooler.Print("form"));
  }
  // A file that is there but cannot be started.
  fs::path notAProgram = scratch_.Path() / "lp.txt";
  std::ofstream(notAProgram) << "not a program\n";
  fs::permissions(notAProgram, fs::perms::owner_all);
  PrintSpooler broken({{notAProgram.string()}});
  EXPECT_FALSE(broken.Print("form"));
}

TEST_F(PrintSpoolerTest, TheSpoolersOwnOutputNeverReachesTheScreen) {
  fs::path chatty = Fake("bin", "lp",
                         "echo 'request id is lp-42 (1 file(s))'; echo 'lp: warning' >&2;"
                         " /bin/cat > '" + Record("lp.job").string() + "'");
  // Our standard output and errors (the terminal) go to a file meanwhile.
  fs::path seen = Record("seen");
  int file = open(seen.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  std::fflush(nullptr);
  int out = dup(1), err = dup(2);
  dup2(file, 1);
  dup2(file, 2);
  bool taken = PrintSpooler({{chatty.string()}}).Print("form");
  dup2(out, 1);
  dup2(err, 2);
  close(out);
  close(err);
  close(file);
  EXPECT_TRUE(taken);
  EXPECT_EQ(ReadText(seen), "");
  EXPECT_EQ(ReadText(Record("lp.job")), "form");
}

TEST_F(PrintSpoolerTest, ASpoolerThatNeverReadsItsJob) {
  // Ending before reading must not take this program down with SIGPIPE.
  PrintSpooler spooler({{Fake("bin", "lp", "exit 0").string()}});
  EXPECT_TRUE(spooler.Print(std::string(1 << 20, 'x')));
}

// A process that has ended but is not yet collected by its new parent
// counts as gone; so does one that was never started (no pid noted: on a
// loaded machine the spooler may be stopped before it got that far).
bool Gone(const std::string& pidFile) {
  const std::string text = fs::exists(pidFile) ? ReadText(pidFile) : "";
  const pid_t pid = static_cast<pid_t>(std::atoi(text.c_str()));
  if (pid <= 0) return true;
  if (::kill(pid, 0) != 0) return true;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string id, name, state;
  stat >> id >> name >> state;
  return state == "Z";
}

bool GoneSoon(const std::string& pidFile) {
  for (int i = 0; i < 200 && !Gone(pidFile); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return Gone(pidFile);
}

// A spooler that never returns: after the time-out it is killed with all it
// started, and the job counts as not taken. A wake-up of the console while
// it runs is heeded: one that ends the program kills the spooler on the way
// out; one that does not lets the spooler finish.
TEST_F(PrintSpoolerTest, ASpoolerThatNeverReturnsIsStopped) {
  const std::string hang = "echo $$ > '" + Record("sh.pid").string() + "'; sleep 600 & echo $! > '" +
                           Record("sleep.pid").string() + "'; wait";
  using Clock = std::chrono::steady_clock;
  {
    PrintSpooler spooler({{Fake("bin", "lp", hang).string()}}, 500);
    const auto start = Clock::now();
    EXPECT_FALSE(spooler.Print("form"));
    const auto took = Clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(500));
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_TRUE(GoneSoon(Record("sh.pid").string()));
    EXPECT_TRUE(GoneSoon(Record("sleep.pid").string())) << "what the spooler started was left running";
  }

  struct Quit {};
  int wake[2];
  ASSERT_EQ(::pipe(wake), 0);
  const auto wakeSoon = [&] {
    return std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      char b = 0;
      EXPECT_EQ(::write(wake[1], &b, 1), 1);
    });
  };
  {
    fs::remove(Record("sleep.pid"));
    PrintSpooler spooler({{Fake("bin", "lp", hang).string()}}, 60000);
    spooler.HeedWhileWaiting(wake[0], [] { throw Quit{}; });
    std::thread waker = wakeSoon();
    const auto start = Clock::now();
    EXPECT_THROW(spooler.Print("form"), Quit);
    waker.join();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(GoneSoon(Record("sleep.pid").string()));
    char b;
    ASSERT_EQ(::read(wake[0], &b, 1), 1);
  }
  {
    PrintSpooler spooler(
        {{Fake("bin", "lp", "sleep 0.3; /bin/cat > '" + Record("lp.job").string() + "'").string()}}, 60000);
    int heeded = 0;
    spooler.HeedWhileWaiting(wake[0], [&] {
      char b;
      while (::read(wake[0], &b, 1) != 1) {
      }
      ++heeded;
    });
    std::thread waker = wakeSoon();
    EXPECT_TRUE(spooler.Print("form"));
    waker.join();
    EXPECT_EQ(heeded, 1);
    EXPECT_EQ(ReadText(Record("lp.job")), "form");
  }
  ::close(wake[0]);
  ::close(wake[1]);
}

TEST_F(PrintSpoolerTest, OnlyAbsolutePathEntriesAreSearched) {
  // A spooler planted beside the puzzle files is never run.
  Recorder(".", "lp");
  Recorder("rel", "lp");
  struct Case {
    std::string path;
    bool found;
  };
  const Case cases[] = {
      {"", false},
      {":", false},
      {".", false},
      {"rel", false},
      {"rel:.::", false},
      {"/nonexistent:" + (scratch_.Path() / "rel").string(), true},
      {(scratch_.Path() / "rel").string() + "/", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("PATH=" + c.path);
    ScopedPath path(c.path);
    EXPECT_EQ(!FindProgram("lp").empty(), c.found);
    EXPECT_EQ(PrintSpooler().Ready(), c.found);
  }
  // Given with a "/", a command is taken as it is.
  EXPECT_EQ(FindProgram("./lp"), "./lp");
  EXPECT_EQ(FindProgram("./rel"), "");  // a directory
  EXPECT_EQ(FindProgram(""), "");
}

TEST_F(PrintSpoolerTest, TerminalConsolePrintsThroughItsSpooler) {
  TerminalConsole console;
  console.SetPrintSpooler(PrintSpooler({{(scratch_.Path() / "missing").string()}}));
  EXPECT_FALSE(console.PrinterReady());
  EXPECT_FALSE(console.PrinterWrite("lost"));
  console.SetPrintSpooler(PrintSpooler({{Recorder("bin", "lp").string()}}));
  EXPECT_TRUE(console.PrinterReady());
  EXPECT_TRUE(console.PrinterWrite("form\f"));
  EXPECT_EQ(ReadText(Record("lp.job")), "form\f");
}

}  // namespace
}  // namespace oq::platform
