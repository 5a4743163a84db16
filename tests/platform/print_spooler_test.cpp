// The print spooler against fake spoolers in a scratch directory: scripts
// that record their arguments and standard input, refuse, die, chatter on
// their output or never read. Also which PATH entries are searched, and the
// terminal console handing its printer channel to the spooler it was given.
#include "platform/print_spooler.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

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
