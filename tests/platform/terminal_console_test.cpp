// The terminal console against a real pseudo-terminal: a child process runs
// the console on the pty's slave side while the test plays the terminal on
// the master side, typing byte sequences, resizing it and reading what the
// console draws. The child reports what it saw through a pipe.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "platform/terminal/terminal_console.h"

namespace oq::platform {
namespace {

int64_t Millis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The child's side: a line to the test.
int g_report = -1;
void Report(const std::string& line) {
  std::string l = line + "\n";
  ssize_t r = write(g_report, l.data(), l.size());
  (void)r;
}

std::string KeyText(KeyStroke k) { return std::to_string(k.ch) + "/" + std::to_string(k.scan); }

class PtyChild {
 public:
  // Runs `body` in a child whose terminal is a fresh pty of cols x rows with
  // the given TERM and LC_ALL; the child exits with what body returns.
  PtyChild(const char* term, std::function<int(TerminalConsole&)> body, int cols = 80, int rows = 25,
           const char* locale = "C.UTF-8") {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    Resize(cols, rows);
    int fds[2];
    if (pipe(fds) != 0) return;
    std::string slave = ptsname(master_);
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      rlimit noCore{0, 0};  // a signal that dumps core by default must leave none behind
      setrlimit(RLIMIT_CORE, &noCore);
      close(fds[0]);
      g_report = fds[1];
      setsid();
      int s = open(slave.c_str(), O_RDWR);  // becomes the controlling terminal
      dup2(s, 0);
      dup2(s, 1);
      dup2(s, 2);
      if (s > 2) close(s);
      close(master_);
      setenv("TERM", term, 1);
      setenv("LC_ALL", locale, 1);
      int code = 99;
      {
        TerminalConsole console;
        if (console.Start()) {
          Report("ready");
          code = body(console);
        } else {
          Report("no start");
        }
      }
      std::fflush(nullptr);
      _exit(code);
    }
    close(fds[1]);
    report_ = fds[0];
  }

  ~PtyChild() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (report_ >= 0) close(report_);
  }

  bool Started() const { return pid_ > 0; }
  std::string SlavePath() const { return ptsname(master_); }
  pid_t Pid() const { return pid_; }

  void Type(const std::string& bytes) {
    ssize_t r = write(master_, bytes.data(), bytes.size());
    (void)r;
  }

  void Resize(int cols, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &ws);
  }

  // Reads what the console draws and what the child reports until the next
  // report line arrives (returned without its newline), or "" on time-out.
  std::string NextReport(int timeoutMs = 3000) {
    int64_t deadline = Millis() + timeoutMs;
    for (;;) {
      size_t nl = reports_.find('\n');
      if (nl != std::string::npos) {
        std::string line = reports_.substr(0, nl);
        reports_.erase(0, nl + 1);
        return line;
      }
      int64_t left = deadline - Millis();
      if (left <= 0 || !Pump(static_cast<int>(left))) return "";
    }
  }

  // Takes in the terminal's output for ms milliseconds.
  void Settle(int ms) {
    int64_t deadline = Millis() + ms;
    for (int64_t left; (left = deadline - Millis()) > 0;) Pump(static_cast<int>(left));
  }

  // Everything the console has written to the terminal so far; Take empties it.
  const std::string& Output() const { return output_; }
  std::string TakeOutput() {
    std::string o;
    o.swap(output_);
    return o;
  }

  // The child's wait status, or -1 when it did not end in time.
  int Wait(int timeoutMs = 3000) {
    int64_t deadline = Millis() + timeoutMs;
    int status = 0;
    while (Millis() < deadline) {
      Pump(10);
      pid_t r = waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        reaped_ = true;
        Settle(20);
        return status;
      }
    }
    return -1;
  }

  // The slave side's line modes, as the shell will find them.
  bool LineModesRestored() {
    termios t;
    if (tcgetattr(master_, &t) != 0) return false;
    return (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_lflag & ISIG) && (t.c_iflag & ICRNL);
  }

 private:
  bool Pump(int timeoutMs) {
    pollfd fds[2] = {{master_, POLLIN, 0}, {report_, POLLIN, 0}};
    int n = poll(fds, 2, timeoutMs);
    if (n <= 0) return n == 0 ? false : true;
    char buf[4096];
    if (fds[0].revents & POLLIN) {
      ssize_t r = read(master_, buf, sizeof buf);
      if (r > 0) output_.append(buf, static_cast<size_t>(r));
    }
    if (fds[1].revents & POLLIN) {
      ssize_t r = read(report_, buf, sizeof buf);
      if (r > 0) reports_.append(buf, static_cast<size_t>(r));
    }
    if ((fds[0].revents | fds[1].revents) & (POLLHUP | POLLERR)) {
      // The child is gone; keep what is left, then stop waiting.
      if (!(fds[0].revents & POLLIN) && !(fds[1].revents & POLLIN)) return false;
    }
    return true;
  }

  int master_ = -1;
  int report_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::string output_;
  std::string reports_;
};

// Where the number of DEC private mode n begins in `out`, in a sequence from
// `from` on that sets it (final 'h') or resets it ('l'), alone or merged with
// others (\e[?1000;1003h); npos where there is none.
size_t ModeSetting(const std::string& out, int n, char final, size_t from = 0) {
  for (size_t at = out.find("\033[?", from); at != std::string::npos; at = out.find("\033[?", at + 3)) {
    size_t end = out.find_first_not_of("0123456789;", at + 3);
    if (end == std::string::npos || out[end] != final) continue;
    std::string params = out.substr(at + 3, end - at - 3);
    std::string wanted = std::to_string(n);
    for (size_t p = 0; p <= params.size();) {
      size_t semi = params.find(';', p);
      if (semi == std::string::npos) semi = params.size();
      if (params.compare(p, semi - p, wanted) == 0 && semi - p == wanted.size()) return at + 3 + p;
      p = semi + 1;
    }
  }
  return std::string::npos;
}

size_t LastModeSetting(const std::string& out, int n, char final) {
  size_t last = std::string::npos;
  for (size_t at = ModeSetting(out, n, final); at != std::string::npos; at = ModeSetting(out, n, final, at + 1))
    last = at;
  return last;
}

// Reads keys and reports each one until 'q'.
int EchoKeys(TerminalConsole& console) {
  for (;;) {
    KeyStroke k = console.ReadKey();
    if (k == CharKey('q')) return 0;
    Report(KeyText(k));
  }
}

// The same byte sequences give the same PC keys whichever of these entries
// the terminal claims, also where the entry lacks them and xterm's
// sequences step in (screen-256color has no modified keys; xterm-256color
// does not know \e[1~; only xterm-256color names keypad keys, by place).
TEST(TerminalConsoleLive, KeySequencesArriveAsPcKeys) {
  struct {
    const char* bytes;
    const char* key;  // ch/scan
  } cases[] = {
      {"\033OP", "0/59"},        // F1
      {"\033[24~", "0/134"},     // F12
      {"\033[1;2P", "0/84"},     // Shift-F1
      {"\033[15;5~", "0/98"},    // Ctrl-F5
      {"\033[1;3Q", "0/105"},    // Alt-F2
      {"\033OA", "0/72"},        // Up, keypad mode
      {"\033[A", "0/72"},        // Up, cursor mode
      {"\033[1~", "0/71"},       // Home
      {"\033[4~", "0/79"},       // End
      {"\033[3~", "0/83"},       // Del
      {"\033[1;5D", "0/115"},    // Ctrl-Left
      {"\033[1;5C", "0/116"},    // Ctrl-Right
      {"\033[1;5H", "0/119"},    // Ctrl-Home
      {"\033[6;5~", "0/118"},    // Ctrl-PgDn
      {"\033[Z", "0/15"},        // Shift-Tab
      {"\033a", "0/30"},         // Alt-A
      {"\0339", "0/128"},        // Alt-9
      {"\x7f", "8/0"},           // Backspace
      {"\x08", "127/0"},         // Ctrl-Backspace
      {"\r", "13/0"},            // Enter
      {"\t", "9/0"},             // Tab
      {"\xc3\xa9", "130/0"},     // é
      {"\033OM", "13/0"},       // keypad Enter
      {"\033Op", "48/0"},       // keypad 0 ... 9, with Num Lock
      {"\033Oq", "49/0"},
      {"\033Os", "51/0"},
      {"\033Ou", "53/0"},
      {"\033Ow", "55/0"},
      {"\033Ox", "56/0"},
      {"\033Oy", "57/0"},
      {"\033Oj", "42/0"},       // keypad *
      {"\033Ok", "43/0"},       // keypad +
      {"\033Om", "45/0"},       // keypad -
      {"\033On", "46/0"},       // keypad .
      {"\033Oo", "47/0"},       // keypad /
      {"\033[99;9zx", "120/0"},  // an unknown sequence vanishes, the x stays
  };
  for (const char* term : {"tmux-256color", "xterm-256color", "screen-256color"}) {
    PtyChild child(term, EchoKeys);
    ASSERT_TRUE(child.Started());
    ASSERT_EQ(child.NextReport(), "ready") << term;
    for (const auto& c : cases) {
      child.Type(c.bytes);
      EXPECT_EQ(child.NextReport(), c.key) << term << ": " << (c.bytes + (c.bytes[0] == 27));
    }
    child.Type("q");
    int status = child.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << term << " status " << status;
  }
}

TEST(TerminalConsoleLive, LoneEscArrivesWithinFiftyMilliseconds) {
  PtyChild child("tmux-256color", EchoKeys);
  ASSERT_EQ(child.NextReport(), "ready");
  for (int i = 0; i < 3; ++i) {
    int64_t sent = Millis();
    child.Type("\033");
    EXPECT_EQ(child.NextReport(), "27/0");
    EXPECT_LT(Millis() - sent, 50);
  }
  child.Type("q");
  child.Wait();
}

// Any-motion tracking is switched on after the entry's own mouse request and off
// again at the end; the reports reach the mouse driver and never the keys.
// Reports each key and each mouse reading until 'q'.
int EchoKeysAndMouse(TerminalConsole& console) {
  Report(console.MouseDetect() ? "mouse" : "no mouse");
  for (;;) {
    console.WaitForInput();
    if (console.KeyWaiting()) {
      KeyStroke k = console.ReadKey();
      if (k == CharKey('q')) return 0;
      Report("key " + KeyText(k));
      continue;
    }
    MouseReading r = console.Mouse().Read();
    Report("at " + std::to_string(r.column) + "," + std::to_string(r.row) + " buttons " +
           std::to_string(r.buttons));
  }
}

TEST(TerminalConsoleLive, MouseReportsFeedTheDriverOnly) {
  auto body = EchoKeysAndMouse;
  struct {
    const char* term;
    const char* locate;  // a move to column 40, row 13
    const char* press;   // left button at column 11, row 6
    const char* release;
    const char* move;   // to column 31, row 21
    const char* moveBack;  // to column 21, row 11
  } terms[] = {
      {"tmux-256color", "\033[MCH-", "\033[M +&", "\033[M#+&", "\033[MC?5", "\033[MC5+"},
      {"xterm-256color", "\033[<35;40;13M", "\033[<0;11;6M", "\033[<0;11;6m", "\033[<35;31;21M",
       "\033[<35;21;11M"},
  };
  for (const auto& t : terms) {
    PtyChild child(t.term, body);
    ASSERT_EQ(child.NextReport(), "ready") << t.term;
    ASSERT_EQ(child.NextReport(), "mouse") << t.term;
    child.Settle(50);
    const std::string& out = child.Output();
    size_t entryMouse = ModeSetting(out, 1000, 'h');
    size_t ours = ModeSetting(out, 1003, 'h');
    ASSERT_NE(entryMouse, std::string::npos) << t.term;
    ASSERT_NE(ours, std::string::npos) << t.term;
    EXPECT_LT(entryMouse, ours) << t.term << ": a later 1000 would switch any-motion off";
    if (std::string(t.term) == "tmux-256color") {
      EXPECT_EQ(out.find("1006"), std::string::npos) << "SGR asked for where the entry names X10 only";
    }

    // The first report only finds the pointer; with it on the rest cell,
    // the readings below are the real positions.
    child.Type(t.locate);
    EXPECT_EQ(child.NextReport(), "at 40,13 buttons 0") << t.term;
    child.Type(t.press);
    EXPECT_EQ(child.NextReport(), "at 11,6 buttons 1") << t.term;
    child.Type(t.release);
    EXPECT_EQ(child.NextReport(), "at 11,6 buttons 0") << t.term;
    child.Type(t.move);
    EXPECT_EQ(child.NextReport(), "at 31,21 buttons 0") << t.term;
    child.Type("k");
    EXPECT_EQ(child.NextReport(), "key 107/0") << t.term;
    // A click and a move read in one go: the click is seen once, then
    // nothing is held.
    child.Type(std::string(t.press) + t.release + t.move);
    EXPECT_EQ(child.NextReport(), "at 31,21 buttons 1") << t.term;
    child.Type(t.moveBack);
    EXPECT_EQ(child.NextReport(), "at 21,11 buttons 0") << t.term << ": the button stayed down";
    child.TakeOutput();
    child.Type("q");
    EXPECT_EQ(child.Wait(), 0) << t.term;
    EXPECT_NE(ModeSetting(child.Output(), 1003, 'l'), std::string::npos) << t.term;
  }
}

// Numbers past what an int holds, as a broken or hostile terminal might
// send them: taken in range, and the console goes on and ends as always.
TEST(TerminalConsoleLive, MouseReportWithHugeNumbersIsHeldInRange) {
  PtyChild child("xterm-256color", EchoKeysAndMouse);
  ASSERT_EQ(child.NextReport(), "ready");
  ASSERT_EQ(child.NextReport(), "mouse");
  child.Type("\033[<35;40;13M");
  EXPECT_EQ(child.NextReport(), "at 40,13 buttons 0");
  for (const char* report : {"\033[<35;2147483648;5M", "\033[<35;41;4294967299M", "\033[<2147483648;41;13M"}) {
    child.Type(report);
    std::string line = child.NextReport();
    int column = 0, row = 0, buttons = -1;
    ASSERT_EQ(std::sscanf(line.c_str(), "at %d,%d buttons %d", &column, &row, &buttons), 3) << report + 1;
    EXPECT_TRUE(column >= 1 && column <= 80 && row >= 1 && row <= 25) << report + 1 << ": " << line;
  }
  child.Type("k");
  EXPECT_EQ(child.NextReport(), "key 107/0");
  child.Type("q");
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_TRUE(child.LineModesRestored());
}

// A signal that comes between the bytes of a key (a resize, a stop, a
// continue) does not cut the key in two: the wait for the rest of it goes on
// for the rest of its time, and F9 stays F9 and a lone Esc is not taken.
TEST(TerminalConsoleLive, SignalBetweenTheBytesOfAKeyLeavesItWhole) {
  const struct {
    const char* first;
    const char* rest;
  } cuts[] = {{"\033", "[20~"}, {"\033[2", "0~"}, {"\033[", "20~"}};
  for (int sig : {SIGWINCH, SIGCONT, SIGTSTP}) {
    PtyChild child("tmux-256color", EchoKeys);
    ASSERT_EQ(child.NextReport(), "ready") << sig;
    child.Settle(50);
    for (const auto& cut : cuts) {
      child.Type(cut.first);
      usleep(4000);  // in the wait for the rest of the sequence
      kill(child.Pid(), sig);
      usleep(4000);
      child.Type(cut.rest);
      EXPECT_EQ(child.NextReport(), "0/67") << "signal " << sig << " after " << cut.first + 1;
    }
    child.Type("q");
    EXPECT_EQ(child.Wait(), 0) << sig;
  }
}

// A read that fails in the middle of a key's sequence loses none of it: the
// bytes already in are kept and the wait goes on. strace makes the second
// read of the terminal fail.
TEST(TerminalConsoleLive, FailedReadInTheMiddleOfAKeyLosesNothing) {
  if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs strace to make a read fail";
  PtyChild child("tmux-256color", EchoKeys);
  ASSERT_EQ(child.NextReport(), "ready");
  child.Settle(50);
  std::string pid = std::to_string(child.Pid());
  std::string slave = child.SlavePath();
  pid_t tracer = fork();
  if (tracer == 0) {
    int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, 1);
    dup2(devNull, 2);
    execlp("strace", "strace", "-o", "/dev/null", "-p", pid.c_str(), "-P", slave.c_str(), "-e", "trace=read", "-e",
           "inject=read:error=EIO:when=2", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Attached once the child names a tracer.
  bool traced = false;
  for (int i = 0; i < 300 && !traced; ++i) {
    FILE* status = std::fopen(("/proc/" + pid + "/status").c_str(), "r");
    char line[256];
    while (status && std::fgets(line, sizeof line, status))
      if (std::strncmp(line, "TracerPid:", 10) == 0) traced = std::atoi(line + 10) != 0;
    if (status) std::fclose(status);
    if (!traced) usleep(10000);
  }
  if (!traced) {
    kill(tracer, SIGKILL);
    waitpid(tracer, nullptr, 0);
    GTEST_SKIP() << "strace could not attach";
  }
  child.Type("\033[2");
  usleep(5000);
  child.Type("0~");
  EXPECT_EQ(child.NextReport(), "0/67") << "F9, whose second read failed";
  child.Type("\033OP");
  EXPECT_EQ(child.NextReport(), "0/59") << "F1 after";
  kill(tracer, SIGTERM);
  waitpid(tracer, nullptr, 0);
  child.Type("q");
  EXPECT_EQ(child.Wait(), 0);
}

// Wherever the real pointer rests when the program starts, its first report
// moves nothing: a nudge of it is one cell from there, not a jump from the
// centre of the screen.
TEST(TerminalConsoleLive, FirstMouseReportOnlyFindsThePointer) {
  auto body = [](TerminalConsole& console) {
    console.Mouse().Place(40, 13);
    for (int i = 0; i < 2; ++i) {
      console.WaitForInput();
      MouseReading r = console.Mouse().Read();
      Report("at " + std::to_string(r.column) + "," + std::to_string(r.row));
    }
    return 0;
  };
  struct {
    const char* term;
    const char* rest;   // the pointer at column 60, row 20
    const char* nudge;  // and then at column 60, row 22
  } terms[] = {
      {"tmux-256color", "\033[MC\\4", "\033[MC\\6"},
      {"xterm-256color", "\033[<35;60;20M", "\033[<35;60;22M"},
  };
  for (const auto& t : terms) {
    PtyChild child(t.term, body);
    ASSERT_EQ(child.NextReport(), "ready") << t.term;
    child.Type(t.rest);
    EXPECT_EQ(child.NextReport(), "at 40,13") << t.term;
    child.Type(t.nudge);
    EXPECT_EQ(child.NextReport(), "at 40,15") << t.term;
    EXPECT_EQ(child.Wait(), 0) << t.term;
  }
}

// Each cursor look reaches the terminal in the nearest form it has: DECSCUSR
// where the entry names it, else the visible, very visible and hidden cursor
// (a block on the Linux console).
TEST(TerminalConsoleLive, CursorShapesInTheTerminalsOwnTerms) {
  const CursorShape order[] = {CursorShape::Block, CursorShape::Normal, CursorShape::Hidden, CursorShape::Half,
                               CursorShape::Normal};
  auto body = [&order](TerminalConsole& console) {
    for (CursorShape shape : order) {
      console.Screen().SetShape(shape);
      console.Present();
      Report("shown");
      console.ReadKey();
    }
    return 0;
  };
  struct {
    const char* term;
    const char* sent[5];  // in the order above
  } terms[] = {
      {"tmux-256color", {"\033[1 q", "\033[3 q", "\033[?25l", "\033[1 q", "\033[3 q"}},
      {"linux", {"\033[?8c", "\033[?0c", "\033[?1c", "\033[?8c", "\033[?0c"}},
      // Its very visible cursor (\e[34l) alone would leave a hidden one hidden.
      {"screen-256color", {"\033[34l", "\033[34h", "\033[?25l", "\033[?25h", "\033[34h"}},
  };
  for (const auto& t : terms) {
    PtyChild child(t.term, body);
    ASSERT_EQ(child.NextReport(), "ready") << t.term;
    for (int i = 0; i < 5; ++i) {
      ASSERT_EQ(child.NextReport(), "shown") << t.term;
      child.Settle(30);
      std::string out = child.TakeOutput();
      EXPECT_NE(out.find(t.sent[i]), std::string::npos) << t.term << " step " << i;
      child.Type("k");
    }
    EXPECT_EQ(child.Wait(), 0) << t.term;
  }
}

// Every signal whose default ends the process ends the wait with
// TerminalQuit; once restored the terminal is back in line mode, off the
// alternate screen, without mouse reporting, with the user's cursor.
TEST(TerminalConsoleLive, QuitSignalsEndTheWaitAndRestoreTheTerminal) {
  auto body = [](TerminalConsole& console) {
    console.Screen().Put(1, 1, 'A', 0x1F);
    console.Screen().SetShape(CursorShape::Block);
    try {
      console.ReadKey();
      Report("key");
      return 1;
    } catch (const TerminalQuit& quit) {
      console.Restore();
      Report("quit " + std::to_string(quit.signal));
      return QuitExitCode(quit);
    }
  };
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGPIPE,
                  SIGRTMIN + 1}) {
    PtyChild child("tmux-256color", body);
    ASSERT_EQ(child.NextReport(), "ready");
    child.Settle(100);  // in the wait, the screen drawn
    ASSERT_NE(ModeSetting(child.Output(), 1049, 'h'), std::string::npos);
    EXPECT_NE(child.Output().find("\033[1 q"), std::string::npos) << "block cursor";
    child.TakeOutput();
    kill(child.Pid(), sig);
    EXPECT_EQ(child.NextReport(), "quit " + std::to_string(sig));
    int status = child.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << sig;
    EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
    const std::string& out = child.Output();
    EXPECT_NE(ModeSetting(out, 1003, 'l'), std::string::npos) << sig;
    EXPECT_NE(out.find("\033[2 q"), std::string::npos) << sig << ": the entry's cursor reset";
    EXPECT_NE(ModeSetting(out, 1049, 'l'), std::string::npos) << sig;
    EXPECT_TRUE(child.LineModesRestored()) << sig;
  }
}

// A signal the parent ignores stays ignored while the console runs (nohup's
// SIGHUP, a real-time signal alike), and every signal is as it was after.
TEST(TerminalConsoleLive, SignalsTheParentIgnoresStayIgnored) {
  auto disposition = [](int sig) {
    struct sigaction now;
    sigaction(sig, nullptr, &now);
    return now.sa_handler == SIG_IGN ? "ignored" : now.sa_handler == SIG_DFL ? "default" : "handled";
  };
  auto body = [&disposition](TerminalConsole& console) {
    Report(std::string("during ") + disposition(SIGHUP) + " " + disposition(SIGRTMIN + 2) + " " +
           disposition(SIGRTMIN + 1));
    try {
      console.ReadKey();
    } catch (const TerminalQuit&) {
      Report("quit");
      return 1;
    }
    console.Restore();
    Report(std::string("after ") + disposition(SIGHUP) + " " + disposition(SIGRTMIN + 2) + " " +
           disposition(SIGRTMIN + 1) + " " + disposition(SIGTERM));
    return 0;
  };
  struct sigaction ignore, hupBefore, rtBefore;
  std::memset(&ignore, 0, sizeof ignore);
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGHUP, &ignore, &hupBefore);
  sigaction(SIGRTMIN + 2, &ignore, &rtBefore);
  PtyChild child("tmux-256color", body);
  sigaction(SIGHUP, &hupBefore, nullptr);
  sigaction(SIGRTMIN + 2, &rtBefore, nullptr);
  ASSERT_EQ(child.NextReport(), "ready");
  EXPECT_EQ(child.NextReport(), "during ignored ignored handled");
  child.Settle(50);
  kill(child.Pid(), SIGHUP);
  kill(child.Pid(), SIGRTMIN + 2);
  child.Settle(50);
  child.Type("x");
  EXPECT_EQ(child.NextReport(), "after ignored ignored default default");
  EXPECT_EQ(child.Wait(), 0);
}

// The user's cursor comes back on exit through the entry's own reset (Se),
// and only where the entry has none through DECSCUSR 0, which xterm takes
// for a blinking block whatever the user's cursor was.
TEST(TerminalConsoleLive, CursorResetOnExitWithAndWithoutSe) {
  // xterm-256color as it is, and the same entry without Se, compiled here.
  char dir[] = "/tmp/oq-terminfo-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string d = dir;
  std::string compile = "infocmp -x xterm-256color | sed -e '1,/^xterm-256color|/s/^xterm-256color|/oq-no-se|/' "
                        "-e 's/Se=[^,]*, *//' >" + d + "/src && tic -x -o " + d + " " + d + "/src 2>/dev/null";
  bool compiled = std::system(compile.c_str()) == 0;
  auto body = [](TerminalConsole& console) {
    console.Screen().SetShape(CursorShape::Block);
    console.Present();
    Report("shown");
    console.ReadKey();
    return 0;
  };
  struct {
    const char* term;
    const char* reset;
    const char* never;
  } cases[] = {
      {"xterm-256color", "\033[2 q", "\033[0 q"},
      {"oq-no-se", "\033[0 q", "\033[2 q"},
  };
  setenv("TERMINFO", dir, 1);
  for (const auto& c : cases) {
    if (std::string(c.term) == "oq-no-se" && !compiled) {
      ADD_FAILURE() << "tic could not compile the entry without Se";
      continue;
    }
    PtyChild child(c.term, body);
    ASSERT_EQ(child.NextReport(), "ready") << c.term;
    ASSERT_EQ(child.NextReport(), "shown") << c.term;
    child.Settle(30);
    ASSERT_NE(child.TakeOutput().find("\033[1 q"), std::string::npos) << c.term << ": a block was asked for";
    child.Type("x");
    EXPECT_EQ(child.Wait(), 0) << c.term;
    EXPECT_NE(child.Output().find(c.reset), std::string::npos) << c.term;
    EXPECT_EQ(child.Output().find(c.never), std::string::npos) << c.term;
  }
  unsetenv("TERMINFO");
  EXPECT_EQ(std::system(("rm -rf " + d).c_str()), 0);
}

// Raw mode turns Ctrl-C into a byte, not SIGINT; read in any wait, or typed
// ahead and then flushed away, it ends the wait as SIGINT does, and no key
// comes of it.
TEST(TerminalConsoleLive, CtrlCEndsEveryWaitAsSigint) {
  struct {
    const char* wait;
    std::function<void(TerminalConsole&)> run;
  } cases[] = {
      {"reading a key", [](TerminalConsole& console) { Report("key " + KeyText(console.ReadKey())); }},
      {"waiting for a key to be waiting",
       [](TerminalConsole& console) {
         while (!console.KeyWaiting()) console.WaitForInput();
         Report("key waiting");
       }},
      {"a delay", [](TerminalConsole& console) { console.Delay(3000); }},
      {"typed ahead of a flush",
       [](TerminalConsole& console) {
         usleep(200000);  // busy: the Ctrl-C waits in the terminal meanwhile
         console.FlushKeys();
         Report("key " + KeyText(console.ReadKey()));
       }},
  };
  for (const auto& c : cases) {
    PtyChild child("tmux-256color", [&c](TerminalConsole& console) {
      try {
        console.Present();
        Report("waiting");
        c.run(console);
        Report("no quit");
        return 0;
      } catch (const TerminalQuit& quit) {
        console.Restore();
        Report("quit " + std::to_string(quit.signal));
        return QuitExitCode(quit);
      }
    });
    ASSERT_EQ(child.NextReport(), "ready") << c.wait;
    ASSERT_EQ(child.NextReport(), "waiting") << c.wait;
    child.Settle(50);
    child.Type("\x03");
    EXPECT_EQ(child.NextReport(), "quit " + std::to_string(SIGINT)) << c.wait;
    int status = child.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << c.wait;
    EXPECT_EQ(WEXITSTATUS(status), 130) << c.wait;
    EXPECT_NE(ModeSetting(child.Output(), 1049, 'l'), std::string::npos) << c.wait;
    EXPECT_TRUE(child.LineModesRestored()) << c.wait;
  }
}

// Ctrl-Z, too, comes as a byte in raw mode; read in any wait, or typed ahead
// and then flushed away, it suspends the program as SIGTSTP does: the
// terminal is given back (the alternate screen left), then taken again and
// the screen painted anew, and the wait goes on to the next key. No key comes of it. (The child's process group is
// orphaned, so the stop itself is discarded and it goes on at once.)
TEST(TerminalConsoleLive, CtrlZSuspendsEveryWaitAsSigtstp) {
  struct {
    const char* wait;
    std::function<void(TerminalConsole&)> run;
  } cases[] = {
      {"reading a key", [](TerminalConsole& console) { Report("key " + KeyText(console.ReadKey())); }},
      {"waiting for a key to be waiting",
       [](TerminalConsole& console) {
         while (!console.KeyWaiting()) console.WaitForInput();
         Report("key " + KeyText(console.ReadKey()));
       }},
      {"a delay",
       [](TerminalConsole& console) {
         console.Delay(400);
         Report("key " + KeyText(console.ReadKey()));
       }},
      {"typed ahead of a flush",
       [](TerminalConsole& console) {
         usleep(200000);  // busy: the Ctrl-Z waits in the terminal meanwhile
         console.FlushKeys();
         Report("key " + KeyText(console.ReadKey()));
       }},
  };
  for (const auto& c : cases) {
    PtyChild child("tmux-256color", [&c](TerminalConsole& console) {
      console.Screen().Put(5, 3, 'Q', 0x1F);
      console.Present();
      Report("waiting");
      c.run(console);
      return 0;
    });
    ASSERT_EQ(child.NextReport(), "ready") << c.wait;
    ASSERT_EQ(child.NextReport(), "waiting") << c.wait;
    child.Settle(50);
    child.TakeOutput();
    child.Type("\x1a");
    child.Settle(500);
    child.Type("x");
    EXPECT_EQ(child.NextReport(), "key " + KeyText(CharKey('x'))) << c.wait;
    EXPECT_EQ(child.Wait(), 0) << c.wait;
    const std::string& out = child.Output();
    const size_t left = ModeSetting(out, 1049, 'l');
    ASSERT_NE(left, std::string::npos) << c.wait << ": the terminal was not given back";
    const size_t back = ModeSetting(out, 1049, 'h', left);
    ASSERT_NE(back, std::string::npos) << c.wait << ": the program's screen was not taken again";
    EXPECT_NE(out.find('Q', back), std::string::npos) << c.wait << ": the screen was not painted anew";
  }
}

// A program that is not coming back to a wait cannot heed a signal: a second
// one then resets the terminal at once and ends the process as its default
// would.
TEST(TerminalConsoleLive, SecondSignalWhileBusyResetsAndEnds) {
  PtyChild child("tmux-256color", [](TerminalConsole& console) {
    console.Present();
    Report("busy");
    for (int i = 0; i < 500; ++i) usleep(10000);  // five seconds without a wait
    return 0;
  });
  ASSERT_EQ(child.NextReport(), "ready");
  ASSERT_EQ(child.NextReport(), "busy");
  kill(child.Pid(), SIGUSR1);
  child.Settle(50);
  kill(child.Pid(), SIGUSR2);
  int status = child.Wait();
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGUSR2);
  const std::string& out = child.Output();
  size_t entered = ModeSetting(out, 1049, 'h');
  ASSERT_NE(entered, std::string::npos);
  EXPECT_NE(ModeSetting(out, 1003, 'l', entered), std::string::npos);
  EXPECT_NE(ModeSetting(out, 1049, 'l', entered), std::string::npos);
  EXPECT_TRUE(child.LineModesRestored());
}

// A crash still gives the terminal back, then the signal takes its course
// (under a sanitizer its report ends the process instead).
TEST(TerminalConsoleLive, FatalSignalsResetTheTerminalFirst) {
  struct {
    const char* what;
    std::function<void()> crash;
    int signal;
  } cases[] = {
      {"abort", [] { std::abort(); }, SIGABRT},
      {"bad pointer",
       [] {
         // Not null: the undefined-behaviour sanitizer would stop a null
         // store itself, before any signal. The address goes through a
         // volatile so that the compiler cannot see the bad store coming.
         volatile uintptr_t address = 16;
         volatile int* p = reinterpret_cast<volatile int*>(address);
         *p = 1;
       },
       SIGSEGV},
  };
  for (const auto& c : cases) {
    PtyChild child("tmux-256color", [&c](TerminalConsole& console) {
      console.Present();
      Report("drawn");
      c.crash();
      return 0;
    });
    ASSERT_EQ(child.NextReport(), "ready") << c.what;
    ASSERT_EQ(child.NextReport(), "drawn") << c.what;
    int status = child.Wait();
    ASSERT_NE(status, -1) << c.what;
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what;
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), c.signal) << c.what;
    }
    const std::string& out = child.Output();
    size_t entered = ModeSetting(out, 1049, 'h');
    size_t left = LastModeSetting(out, 1049, 'l');
    ASSERT_NE(entered, std::string::npos) << c.what;
    ASSERT_NE(left, std::string::npos) << c.what;
    EXPECT_GT(left, entered) << c.what;
    EXPECT_NE(ModeSetting(out, 1003, 'l', entered), std::string::npos) << c.what;
    EXPECT_TRUE(child.LineModesRestored()) << c.what;
  }
}

// st's sgr0 does not reset the character set: on every way out (Quit and
// the runtime error report give the terminal back as the end of the wait
// does; a signal; a suspend; a crash; a second signal while busy) the normal
// set is asked for before the alternate screen is left, else the shell goes
// on in line-drawing glyphs.
TEST(TerminalConsoleLive, EveryWayOutLeavesTheLineDrawingSet) {
  // The line is the last thing drawn, so the pen still has the set on.
  auto drawLine = [](TerminalConsole& console) {
    console.Present();
    console.Screen().Put(2, 1, 0xC4, 0x07);
    console.Present();
    Report("drawn");
  };
  struct {
    const char* way;
    std::function<int(TerminalConsole&)> body;
    std::function<void(PtyChild&)> leave;
  } cases[] = {
      {"key, then the end",
       [&](TerminalConsole& console) {
         drawLine(console);
         console.ReadKey();
         return 0;
       },
       [](PtyChild& child) { child.Type("x"); }},
      {"signal",
       [&](TerminalConsole& console) {
         drawLine(console);
         try {
           console.ReadKey();
         } catch (const TerminalQuit& quit) {
           console.Restore();
           return QuitExitCode(quit);
         }
         return 0;
       },
       [](PtyChild& child) { kill(child.Pid(), SIGTERM); }},
      {"suspend",
       [&](TerminalConsole& console) {
         drawLine(console);
         console.ReadKey();  // the stop (ignored in an orphaned group) comes back into it
         return 0;
       },
       [](PtyChild& child) {
         kill(child.Pid(), SIGTSTP);
         child.Settle(100);
         child.Type("x");
       }},
      {"crash",
       [&](TerminalConsole& console) {
         drawLine(console);
         usleep(100000);
         std::abort();
         return 0;
       },
       [](PtyChild&) {}},
      {"second signal while busy",
       [&](TerminalConsole& console) {
         drawLine(console);
         for (int i = 0; i < 500; ++i) usleep(10000);
         return 0;
       },
       [](PtyChild& child) {
         kill(child.Pid(), SIGUSR1);
         child.Settle(50);
         kill(child.Pid(), SIGUSR2);
       }},
  };
  for (const auto& c : cases) {
    PtyChild child("st-256color", c.body, 80, 25, "C");
    ASSERT_EQ(child.NextReport(), "ready") << c.way;
    ASSERT_EQ(child.NextReport(), "drawn") << c.way;
    child.Settle(30);
    c.leave(child);
    ASSERT_NE(child.Wait(), -1) << c.way;
    const std::string& out = child.Output();
    size_t left = ModeSetting(out, 1049, 'l');
    ASSERT_NE(left, std::string::npos) << c.way;
    size_t lines = out.rfind("\033(0", left);
    ASSERT_NE(lines, std::string::npos) << c.way << ": the line comes from the alternate set";
    EXPECT_LT(out.find("\033(B", lines), left) << c.way;
  }
}

// Where the first SGR that sets parameter n begins in out, or npos.
size_t SgrWith(const std::string& out, int n) {
  for (size_t at = out.find("\033["); at != std::string::npos; at = out.find("\033[", at + 2)) {
    size_t end = out.find_first_not_of("0123456789;", at + 2);
    if (end == std::string::npos || out[end] != 'm') continue;
    std::string params = ";" + out.substr(at + 2, end - at - 2) + ";";
    if (params.find(";" + std::to_string(n) + ";") != std::string::npos) return at;
  }
  return std::string::npos;
}

// Where the locale is not UTF-8 the glyphs come from the terminal's line-
// drawing set, but a block is a reversed space whether the set has one
// (mlterm, which draws it as an empty box) or not (xterm), and never "#".
TEST(TerminalConsoleLive, BlocksWithoutUnicodeAreReversedSpaces) {
  auto body = [](TerminalConsole& console) {
    TextScreen& s = console.Screen();
    s.Put(10, 5, 0xC4, 0x07);  // a line, from the alternate set
    s.Put(11, 5, 0xDB, 0x07);  // a block, light grey on black
    s.Put(12, 5, 0xDF, 0x07);  // an upper half block
    console.Present();
    Report("drawn");
    console.ReadKey();
    return 0;
  };
  for (const char* term : {"xterm-256color", "mlterm"}) {
    PtyChild child(term, body, 80, 25, "C");
    ASSERT_EQ(child.NextReport(), "ready") << term;
    ASSERT_EQ(child.NextReport(), "drawn") << term;
    child.Settle(50);
    std::string out = child.TakeOutput();
    child.Type("x");
    EXPECT_EQ(child.Wait(), 0) << term;
    std::string shown;
    for (char c : out) shown += c == 27 ? std::string("\\e") : std::string(1, c);
    // What lands in the cells, escape sequences left out.
    std::string text;
    for (size_t i = 0; i < out.size(); ++i) {
      if (out[i] != 27) {
        text += out[i];
      } else if (i + 1 < out.size() && out[i + 1] == '[') {
        for (i += 2; i < out.size() && !(out[i] >= 0x40 && out[i] <= 0x7E); ++i) {
        }
      } else if (i + 1 < out.size() && (out[i + 1] == '(' || out[i + 1] == ')')) {
        i += 2;
      } else {
        ++i;
      }
    }
    EXPECT_NE(text.find("q  "), std::string::npos) << term << ": " << shown;
    EXPECT_EQ(out.find('#'), std::string::npos) << term << ": " << shown;
    size_t lines = out.find("\033(0");
    size_t reverse = SgrWith(out, 7);
    ASSERT_NE(lines, std::string::npos) << term << ": the line comes from the alternate set: " << shown;
    ASSERT_NE(reverse, std::string::npos) << term << ": the blocks are reversed spaces: " << shown;
    EXPECT_LT(lines, reverse) << term << ": " << shown;
    EXPECT_EQ(text.find("q0"), std::string::npos) << term << ": the line-drawing block: " << shown;
  }
}

// Only changed cells are sent: a full screen is drawn once, a one-cell change
// costs a few bytes, and presenting an unchanged screen costs nothing.
TEST(TerminalConsoleLive, PresentSendsOnlyWhatChanged) {
  auto body = [](TerminalConsole& console) {
    TextScreen& s = console.Screen();
    for (int row = 1; row <= kScreenRows; ++row)
      for (int col = 1; col <= kScreenColumns; ++col)
        s.Put(col, row, static_cast<uint8_t>(col % 2 ? 0xB2 : 'A' + row), static_cast<uint8_t>(row * 5));
    console.Present();
    Report("full");
    console.ReadKey();
    s.Put(40, 12, 'X', 0x4E);
    console.Present();
    Report("one");
    console.ReadKey();
    console.Present();
    Report("none");
    console.ReadKey();
    return 0;
  };
  PtyChild child("tmux-256color", body);
  ASSERT_EQ(child.NextReport(), "ready");
  ASSERT_EQ(child.NextReport(), "full");
  child.Settle(50);
  size_t full = child.TakeOutput().size();
  child.Type("a");
  ASSERT_EQ(child.NextReport(), "one");
  child.Settle(50);
  std::string one = child.TakeOutput();
  child.Type("b");
  ASSERT_EQ(child.NextReport(), "none");
  child.Settle(50);
  std::string none = child.TakeOutput();
  child.Type("c");
  EXPECT_EQ(child.Wait(), 0);

  EXPECT_GT(full, 2000u);
  EXPECT_LT(full, 20000u);
  EXPECT_NE(one.find('X'), std::string::npos);
  EXPECT_LT(one.size(), 64u) << "one cell took " << one.size() << " bytes";
  EXPECT_EQ(none.size(), 0u);
  RecordProperty("full_screen_bytes", static_cast<int>(full));
  RecordProperty("one_cell_bytes", static_cast<int>(one.size()));
}

// On the way out only what the program changed is undone, the modes in one
// sequence where they can be: the cursor shown again where it was hidden,
// its shape reset where one was set, mouse reporting, the keypad and the
// alternate screen; the colours not, which leaving the alternate screen
// gives back as they were.
TEST(TerminalConsoleLive, QuitSendsOnlyWhatUndoesTheProgramsChanges) {
  struct {
    const char* term;
    CursorShape shape;
    const char* leaving;
  } cases[] = {
      {"tmux-256color", CursorShape::Hidden, "\033[?25h\033[?1000;1003;1;1049l\033>"},
      {"tmux-256color", CursorShape::Block, "\033[2 q\033[?1000;1003;1;1049l\033>"},
      {"xterm-256color", CursorShape::Hidden, "\033[?25h\033[?1006;1000;1003;1;1049l\033>"},
  };
  for (const auto& c : cases) {
    CursorShape shape = c.shape;
    PtyChild child(c.term, [shape](TerminalConsole& console) {
      console.Screen().Put(10, 10, 'A', 0x1E);
      console.Screen().SetShape(shape);
      console.Present();
      Report("drawn");
      console.ReadKey();
      return 0;
    });
    ASSERT_EQ(child.NextReport(), "ready") << c.term;
    ASSERT_EQ(child.NextReport(), "drawn") << c.term;
    child.Settle(30);
    child.TakeOutput();
    child.Type("x");
    EXPECT_EQ(child.Wait(), 0) << c.term;
    EXPECT_EQ(child.Output(), c.leaving) << c.term;
  }
}

// The screen cleared on the way out is not sent where the terminal leaves its
// alternate screen anyway (tmux), and is where the last screen stays (the
// Linux console, which erases in colour: one clear does it).
TEST(TerminalConsoleLive, LeavingSendsNoScreenfulOfBlanks) {
  auto body = [](TerminalConsole& console) {
    TextScreen& s = console.Screen();
    for (int i = 0; i < kScreenCells; ++i) s.SetCell(i, 0xB1, 0x17);
    console.Present();
    Report("drawn");
    console.ReadKey();
    for (int i = 0; i < kScreenCells; ++i) s.SetCell(i, ' ', 0x07);
    return 0;
  };
  struct {
    const char* term;
    bool clears;
  } cases[] = {{"tmux-256color", false}, {"linux", true}};
  for (const auto& c : cases) {
    PtyChild child(c.term, body);
    ASSERT_EQ(child.NextReport(), "ready") << c.term;
    ASSERT_EQ(child.NextReport(), "drawn") << c.term;
    child.Settle(30);
    child.TakeOutput();
    child.Type("x");
    EXPECT_EQ(child.Wait(), 0) << c.term;
    const std::string& out = child.Output();
    EXPECT_LT(out.size(), 200u) << c.term;
    EXPECT_EQ(out.find("\033[H\033[J") != std::string::npos, c.clears) << c.term;
  }
}

// Too small a terminal gets a request and nothing else; typing at it is
// dropped; once large enough the whole screen comes back.
TEST(TerminalConsoleLive, SmallTerminalWaitsUntilEnlarged) {
  auto body = [](TerminalConsole& console) {
    console.Screen().Put(1, 1, 'Z', 0x07);
    console.Screen().Put(80, 25, 'W', 0x07);
    KeyStroke k = console.ReadKey();
    Report(KeyText(k));
    return 0;
  };
  PtyChild child("tmux-256color", body, 60, 20);
  ASSERT_EQ(child.NextReport(), "ready");
  child.Settle(100);
  std::string small = child.TakeOutput();
  // Word-wrapped to the width, the way out included.
  EXPECT_NE(small.find("Please enlarge the terminal to at least 80 x 25 (now 60x20),"), std::string::npos);
  EXPECT_NE(small.find("or press Ctrl-C to quit."), std::string::npos);
  EXPECT_EQ(small.find('Z'), std::string::npos);
  child.Type("a");
  child.Settle(50);
  child.Resize(70, 30);  // still too narrow: the request is brought up to date (the
  child.Settle(100);     // changed digits at least), the screen stays hidden
  std::string stillSmall = child.TakeOutput();
  EXPECT_NE(stillSmall.find('7'), std::string::npos);
  EXPECT_EQ(stillSmall.find('Z'), std::string::npos);
  child.Resize(100, 30);
  child.Settle(100);
  std::string redrawn = child.TakeOutput();
  EXPECT_NE(redrawn.find('Z'), std::string::npos);
  EXPECT_NE(redrawn.find('W'), std::string::npos);
  child.Type("b");
  EXPECT_EQ(child.NextReport(), "98/0") << "the a typed at the request must be gone";
  EXPECT_EQ(child.Wait(), 0);
}

// Delay sleeps out its time but takes in what is typed meanwhile; a wait for
// input sleeps in the kernel instead of spinning.
TEST(TerminalConsoleLive, WaitsSleepAndKeepTakingInput) {
  auto body = [](TerminalConsole& console) {
    int64_t t0 = console.NowMs();
    console.Delay(200);
    int64_t slept = console.NowMs() - t0;
    Report("delay " + std::string(slept >= 200 && slept < 400 ? "ok" : std::to_string(slept)) + " key " +
           (console.KeyWaiting() ? "yes" : "no"));
    console.ReadKey();
    rusage before, after;
    getrusage(RUSAGE_SELF, &before);
    t0 = console.NowMs();
    console.WaitForInput();
    int64_t waited = console.NowMs() - t0;
    getrusage(RUSAGE_SELF, &after);
    auto us = [](const rusage& r) {
      return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000000LL + r.ru_utime.tv_usec + r.ru_stime.tv_usec;
    };
    Report("waited " + std::to_string(waited) + " cpu " + std::to_string((us(after) - us(before)) / 1000));
    return 0;
  };
  PtyChild child("tmux-256color", body);
  ASSERT_EQ(child.NextReport(), "ready");
  child.Settle(50);
  child.Type("k");
  EXPECT_EQ(child.NextReport(), "delay ok key yes");
  child.Settle(400);
  child.Type("x");
  std::string line = child.NextReport();
  int waited = -1, cpu = -1;
  ASSERT_EQ(std::sscanf(line.c_str(), "waited %d cpu %d", &waited, &cpu), 2) << line;
  EXPECT_GE(waited, 300);
  EXPECT_LT(cpu, 50) << "CPU ms during a wait of " << waited << " ms";
  RecordProperty("wait_ms", waited);
  RecordProperty("wait_cpu_ms", cpu);
  EXPECT_EQ(child.Wait(), 0);
}

}  // namespace
}  // namespace oq::platform
