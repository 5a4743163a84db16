// The terminal console: presents the text screen, reads keys and mouse
// reports from one input stream, and sleeps in poll() while it waits. The
// terminal's entry comes from terminfo; the line modes, the bytes on the way
// in and out and the reading are our own, so that what reaches the terminal
// is only what is needed and each wake-up reads what is waiting in one call.
// Decoding is left to InputDecoder and ApplyMouseEvent, the bytes of the
// screen to ScreenPainter.
#include "platform/terminal/terminal_console.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <langinfo.h>
#include <linux/kd.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_mouse.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminal_sequences.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/terminal/terminal_style.h"
#include "platform/terminal/terminal_terminfo.h"

namespace oq::platform {

using terminal::ColourMode;
using terminal::InputDecoder;
using terminal::InputEvent;
using terminal::KeyTable;
using terminal::MergeModes;
using terminal::ScreenPainter;

namespace {

constexpr char kMouseAnyMotionOn[] = "\033[?1003h";
constexpr char kMouseAnyMotionOff[] = "\033[?1003l";
// The terminal's default cursor, for entries that set shapes but name no
// reset of their own.
constexpr char kCursorDefault[] = "\033[0 q";
// How long the rest of a started sequence may take to come, from its last
// byte: a terminal sends a key's sequence in one piece, so this only guards
// against a slow line, and a lone Esc waits no longer than this.
constexpr int kSequenceWaitMs = 25;
// Reads that fail one after another without the terminal saying it hung up:
// past this many it is taken for gone rather than asked again and again.
constexpr int kMaxFailedReads = 8;

int64_t MonotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Everything of ours goes out in one write() where it can.
void SendRaw(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone; the next wait finds out
    done += static_cast<size_t>(n);
  }
}

// Raw keys (Ctrl-C and Ctrl-S among them), no echo, Enter as 13, and no
// output processing, so that a line feed moves the cursor down and nothing
// else. A read never blocks: poll() does the waiting.
termios ProgramModes(termios t) {
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  return t;
}

// The console whose terminal is in the program's mode, for exit().
TerminalConsole* g_active = nullptr;
void RestoreAtExit() {
  if (g_active) g_active->Restore();
}

}  // namespace

struct TerminalConsole::Impl {
  TextScreen& screen;
  MouseDriver& mouse;

  bool active = false;
  bool utf8 = false;
  termios savedModes{}, programModes{};
  ColourMode colourMode = ColourMode::kNone;
  std::unique_ptr<ScreenPainter> painter;
  std::string pending;        // bytes for the terminal, sent by Flush
  bool entered = false;       // the terminal has had bytes of ours
  bool mouseReports = false;  // the terminal reports the mouse
  std::string resetShape;     // what gives the user's cursor back after Ss
  bool linuxConsole = false;
  bool toneSet = false;
  int rows = kScreenRows, cols = kScreenColumns;
  int requestCols = -1, requestLines = -1;  // size the enlarge request shows
  bool mouseSeen = false;
  bool interruptTyped = false;  // Ctrl-C read, to be heeded as SIGINT
  terminal::LastReport lastReport;

  KeyTable keyTable;
  std::unique_ptr<InputDecoder> decoder;
  std::vector<InputEvent> events;
  std::deque<KeyStroke> keys;
  int64_t lastByteMs = 0;
  int failedReads = 0;

  Impl(TextScreen& s, MouseDriver& m) : screen(s), mouse(m) {}

  bool Start(std::string* whyNot);
  void Restore();
  std::string EnteringBytes(bool screenToo) const;
  std::string LeavingBytes();
  std::string FatalResetBytes() const;
  void QuerySize();

  bool TooSmall() const { return rows < kScreenRows || cols < kScreenColumns; }
  void Present();
  void Flush();
  void ShowSizeRequest();
  void AfterResize();
  void WaitUntilLargeEnough();

  void CheckSignals();
  void SuspendForStop();
  void AfterContinue();
  void RepaintEverything();

  enum class Read { kBytes, kNothing, kFailed };
  Read ReadWaiting();
  void Pump(int timeoutMs);
  void FinishSequence();
  void Deliver();
};

bool TerminalConsole::Impl::Start(std::string* whyNot) {
  if (active) return true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    if (whyNot) *whyNot = "This program needs a terminal.";
    return false;
  }
  auto refuse = [whyNot](const char* before, const char* after) {
    terminal::RemoveSignalHandlers();
    if (whyNot) {
      const char* t = std::getenv("TERM");
      *whyNot = std::string(before) + (t ? t : "") + after;
    }
    return false;
  };
  terminal::InstallSignalHandlers();
  // Only the character set is the user's to choose (UTF-8 or not); the
  // other categories would be read from disk for nothing.
  std::setlocale(LC_CTYPE, "");
  utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (!terminal::OpenTerminalEntry(STDOUT_FILENO))
    return refuse("This program does not know the terminal type \"", "\".");
  terminal::OutputCaps caps;
  terminal::LoadOutputCaps(nullptr, &caps);
  if (caps.format(terminal::OutputCaps::Param::kCup, 0, 0).empty()) {
    terminal::CloseTerminalEntry();
    return refuse("The terminal type \"", "\" cannot place the cursor.");
  }
  tcgetattr(STDIN_FILENO, &savedModes);
  programModes = ProgramModes(savedModes);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &programModes);
  terminal::TakeResized();  // what a resize until now did is in the size asked for here
  QuerySize();

  colourMode = terminal::ChooseColourMode(caps.setColours && caps.colours > 0, caps.colours, caps.pairs);
  // The entry's own reset (Se) where it has one: xterm takes \e[0 q for a
  // blinking block, whatever the user's cursor was.
  resetShape = caps.setShape ? terminal::EntryString("Se") : "";
  if (caps.setShape && resetShape.empty()) resetShape = kCursorDefault;
  int kdMode = 0;
  linuxConsole = ioctl(STDOUT_FILENO, KDGETMODE, &kdMode) == 0;
  mouseReports = !caps.mouseOn.empty();
  painter = std::make_unique<ScreenPainter>(std::move(caps), colourMode, utf8);
  // Sent with the first screen, in the same write; a run that ends before
  // it sends nothing at all.
  pending = EnteringBytes(true);
  entered = false;

  active = true;
  terminal::SetFatalResetBytes(FatalResetBytes());
  painter->Invalidate();
  screen.MarkAllDirty();
  lastReport = {};
  return true;
}

void TerminalConsole::Impl::QuerySize() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
  }
}

// The keypad's and the mouse's modes, and the program's own screen: curses'
// order is kept where it matters (any-motion tracking after the entry's own
// request, which would switch it off again), and the screen comes last so
// that its modes merge with the others into one sequence.
std::string TerminalConsole::Impl::EnteringBytes(bool screenToo) const {
  const terminal::OutputCaps& caps = painter->Caps();
  std::string s = caps.smkx;
  if (mouseReports) s += caps.mouseOn + kMouseAnyMotionOn;
  if (screenToo) s += caps.smcup;
  return MergeModes(s);
}

std::string TerminalConsole::Impl::FatalResetBytes() const {
  std::string s;
  if (mouseReports) s += painter->Caps().mouseOff + kMouseAnyMotionOff;
  s += resetShape;
  // A crash cannot know the pen: the normal character set is asked for too.
  s += terminal::PlainPenBytes(painter->Caps()) + terminal::EntryString("cnorm") + terminal::EntryString("rmkx") + terminal::EntryString("rmcup") + "\r\n";
  return s;
}

// Plain attributes, the user's cursor and the modes the program set undone:
// what the shell must find when the program gives the terminal back, and no
// more.
std::string TerminalConsole::Impl::LeavingBytes() {
  const terminal::OutputCaps& caps = painter->Caps();
  std::string s;
  // Where the last screen stays, the shell goes on below it.
  if (!caps.altScreen) s += caps.format(terminal::OutputCaps::Param::kCup, rows - 1, 0);
  // The pen and the cursor first: the normal character set is asked for
  // before the alternate screen is left, and the cursor shown again is a
  // setting of its own kind, so that the resets after it merge into one
  // sequence.
  s += painter->PenBackBytes() + painter->CursorBackBytes(resetShape);
  if (mouseReports) s += caps.mouseOff + kMouseAnyMotionOff;
  s += caps.rmkx + caps.rmcup;
  return MergeModes(s);
}

void TerminalConsole::Impl::Restore() {
  if (!active) return;
  // The last screen stays where the terminal has no alternate screen to
  // leave; where it has one, the shell's screen comes back and drawing the
  // last one first would only be thrown away.
  if (painter->Caps().altScreen || TooSmall()) {
    pending.clear();
  } else {
    Present();
  }
  active = false;
  terminal::SetFatalResetBytes("");
  if (entered) {
    if (toneSet) pending += "\033[10]\033[11]";
    pending += LeavingBytes();
    Flush();
  }
  pending.clear();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &savedModes);
  terminal::RemoveSignalHandlers();
  painter.reset();
  decoder.reset();
  keyTable = KeyTable{};
  terminal::CloseTerminalEntry();
  keys.clear();
  events.clear();
}

// --- presenting -------------------------------------------------------------

void TerminalConsole::Impl::Present() {
  if (!active) return;
  if (TooSmall()) {
    ShowSizeRequest();
  } else if (screen.AnyDirty() || screen.CursorDirty() || !pending.empty()) {
    painter->SetTerminalSize(cols, rows);
    painter->Paint(screen, pending);
    screen.ClearDirty();
  }
  Flush();
}

void TerminalConsole::Impl::Flush() {
  if (pending.empty()) return;
  SendRaw(pending);
  pending.clear();
  entered = true;
}

void TerminalConsole::Impl::ShowSizeRequest() {
  if (requestCols == cols && requestLines == rows) return;
  requestCols = cols;
  requestLines = rows;
  char text[128];
  std::snprintf(text, sizeof text,
                "Please enlarge the terminal to at least %d x %d (now %dx%d), or press Ctrl-C to quit.",
                kScreenColumns, kScreenRows, cols, rows);
  // Word by word over as many lines as it takes: a narrow terminal must still
  // show the way out.
  size_t width = static_cast<size_t>(std::max(cols, 0));
  std::vector<std::string> request;
  std::string line;
  for (const char* p = text; *p;) {
    const char* end = std::strchr(p, ' ');
    std::string word(p, end ? end : p + std::strlen(p));
    p = end ? end + 1 : p + word.size();
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      request.push_back(line.substr(0, width));
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (width > 0) request.push_back(line.substr(0, width));
  if (static_cast<int>(request.size()) > rows) request.resize(static_cast<size_t>(std::max(rows, 0)));
  painter->PaintLines(request, pending);
  Flush();
}

void TerminalConsole::Impl::AfterResize() {
  if (TooSmall()) return;  // the next wait shows the request
  requestCols = requestLines = -1;
  painter->Invalidate();
  screen.MarkAllDirty();
}

void TerminalConsole::Impl::WaitUntilLargeEnough() {
  while (TooSmall()) {
    ShowSizeRequest();
    Pump(-1);  // Deliver drops what arrives meanwhile
    CheckSignals();
  }
  AfterResize();
}

// --- signals ----------------------------------------------------------------

void TerminalConsole::Impl::CheckSignals() {
  if (!active) return;
  if (int sig = terminal::TakeQuitSignal()) throw TerminalQuit{sig};
  if (interruptTyped) {
    interruptTyped = false;
    throw TerminalQuit{SIGINT};
  }
  if (terminal::TakeStopRequest()) SuspendForStop();
  if (terminal::TakeContinued()) AfterContinue();
  if (terminal::TakeResized()) {
    QuerySize();
    AfterResize();
  }
}

void TerminalConsole::Impl::SuspendForStop() {
  pending += LeavingBytes();
  Flush();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &savedModes);
  terminal::StopProcess();
  // Continued: back into the program's mode and a full repaint, at the size
  // the terminal has now.
  terminal::TakeContinued();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &programModes);
  pending += EnteringBytes(true);
  QuerySize();
  RepaintEverything();
}

void TerminalConsole::Impl::AfterContinue() {
  // Stopped by someone else's SIGSTOP: the shell may have changed the line
  // modes and the terminal's modes meanwhile. The program's screen is still
  // the one shown; entering it again would lose where the shell's cursor was.
  tcsetattr(STDIN_FILENO, TCSADRAIN, &programModes);
  pending += EnteringBytes(false);
  QuerySize();
  RepaintEverything();
}

// After the terminal was someone else's, nothing on it can be trusted: every
// cell, the cursor's look and any enlarge request are sent again.
void TerminalConsole::Impl::RepaintEverything() {
  painter->Invalidate();
  painter->ForgetCursor();
  screen.MarkAllDirty();
  requestCols = requestLines = -1;
  lastReport = {};  // the pointer went on meanwhile
}

// --- input ------------------------------------------------------------------

void TerminalConsole::Impl::Deliver() {
  for (const InputEvent& e : events) {
    if (e.kind == InputEvent::kKey) {
      // In raw mode Ctrl-C raises no SIGINT: it ends the program as SIGINT
      // does, at the next look for signals, whatever screen is up. No screen
      // gives its code a meaning, and none reads keys while it saves or
      // builds a file.
      if (e.key == CharKey(3)) {
        interruptTyped = true;
      } else if (!TooSmall()) {
        // While the enlarge request stands, nothing of the program can be
        // seen: the other keys typed at it are dropped.
        keys.push_back(e.key);
      }
      continue;
    }
    // So are mouse reports then, and the pointer is found anew after.
    if (TooSmall()) {
      lastReport = {};
      continue;
    }
    int64_t now = MonotonicMs();
    if (terminal::PointerCameBack(lastReport, e.mouse.column, e.mouse.row, now)) mouse.ForgetPointer();
    terminal::ApplyMouseEvent(e.mouse, mouse);
    lastReport = {true, e.mouse.column, e.mouse.row, now};
    mouseSeen = true;
  }
  events.clear();
}

// One read of whatever is waiting, decoded.
TerminalConsole::Impl::Read TerminalConsole::Impl::ReadWaiting() {
  char buf[4096];
  ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
  if (n > 0) {
    lastByteMs = MonotonicMs();
    failedReads = 0;
    decoder->Feed(buf, static_cast<size_t>(n), events);
    Deliver();
    return Read::kBytes;
  }
  if (n == 0 || errno == EINTR || errno == EAGAIN) return Read::kNothing;
  ++failedReads;
  return Read::kFailed;
}

// Waits up to timeoutMs (-1: for ever) for input, a signal or a wake-up,
// and takes in what came; a sequence begun is finished before it returns.
void TerminalConsole::Impl::Pump(int timeoutMs) {
  // Nothing needs the key table before the program first waits: built here,
  // after the first screen went out, it is not part of the wait for it.
  if (!decoder) {
    keyTable = KeyTable::Build(terminal::LoadKeySequences());
    decoder = std::make_unique<InputDecoder>(&keyTable, utf8);
  }
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {terminal::WakeFd(), POLLIN, 0}};
  int n = poll(fds, fds[1].fd >= 0 ? 2 : 1, timeoutMs);
  if (n <= 0) return;  // time-out, or a signal: the caller looks at both
  if (fds[1].revents) terminal::DrainWake();
  if (!fds[0].revents) return;
  Read r = ReadWaiting();
  // The terminal is gone and nothing can arrive any more; carrying on
  // would only spin.
  bool hungUp = (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  if ((r != Read::kBytes && hungUp) || failedReads > kMaxFailedReads) throw TerminalQuit{SIGHUP};
  FinishSequence();
}

// A sequence is never cut in two: the wait for its rest goes on through
// signals and failed reads for the whole of its time, and what came while
// the program was stopped is looked for before the wait is given up.
void TerminalConsole::Impl::FinishSequence() {
  bool interrupted = false;
  while (decoder && decoder->Pending()) {
    int64_t left = std::max<int64_t>(0, lastByteMs + kSequenceWaitMs - MonotonicMs());
    if (left == 0 && !interrupted) break;
    interrupted = false;
    pollfd fd = {STDIN_FILENO, POLLIN, 0};
    int n = poll(&fd, 1, static_cast<int>(left));
    if (n < 0) {
      interrupted = true;
      continue;
    }
    if (n == 0) break;
    Read r = ReadWaiting();
    bool hungUp = (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    if ((r != Read::kBytes && hungUp) || failedReads > kMaxFailedReads) break;
  }
  if (decoder && decoder->Pending()) {
    decoder->Idle(events);
    Deliver();
  }
}

// --- TerminalConsole --------------------------------------------------------

TerminalConsole::TerminalConsole() : impl_(new Impl(screen_, mouse_)) {}
TerminalConsole::~TerminalConsole() { Restore(); }

bool TerminalConsole::Start(std::string* whyNot) {
  if (!impl_->Start(whyNot)) return false;
  g_active = this;
  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    std::atexit(RestoreAtExit);
    atExitRegistered = true;
  }
  return true;
}

void TerminalConsole::Restore() {
  if (g_active == this) g_active = nullptr;
  impl_->Restore();
}

bool TerminalConsole::KeyWaiting() {
  Impl& m = *impl_;
  if (!m.active) return false;
  m.CheckSignals();
  m.Present();
  // Keys already taken in answer without asking the terminal again.
  if (m.keys.empty()) m.Pump(0);
  m.CheckSignals();
  return !m.keys.empty();
}

KeyStroke TerminalConsole::ReadKey() {
  Impl& m = *impl_;
  if (!m.active) return CharKey(27);
  // The one wait loop is WaitForInput's; a mouse report only wakes it again.
  // It also presents the screen and heeds signals before handing a key over.
  do {
    WaitForInput();
  } while (m.keys.empty());
  KeyStroke k = m.keys.front();
  m.keys.pop_front();
  return k;
}

void TerminalConsole::FlushKeys() {
  Impl& m = *impl_;
  if (!m.active) return;
  // A Ctrl-C among the discarded keys still counts. Before the program
  // first waits nothing but keys can be there (the mouse reports only once
  // the first screen is out), and a Ctrl-C byte is never part of a
  // sequence: the raw bytes say it without the key table being built on the
  // way to the first screen. Reads do not block in the program's modes.
  if (m.decoder) {
    m.Pump(0);
  } else {
    char buf[256];
    for (ssize_t n; (n = read(STDIN_FILENO, buf, sizeof buf)) > 0;)
      if (std::memchr(buf, 3, static_cast<size_t>(n))) m.interruptTyped = true;
  }
  tcflush(STDIN_FILENO, TCIFLUSH);
  m.keys.clear();
  if (m.decoder) m.decoder->Reset();
}

bool TerminalConsole::MouseDetect() { return impl_->active && impl_->mouseReports; }

void TerminalConsole::WaitForInput() {
  Impl& m = *impl_;
  if (!m.active) return;
  m.mouseSeen = false;
  for (;;) {
    m.CheckSignals();
    if (m.TooSmall()) {
      m.WaitUntilLargeEnough();
      continue;
    }
    m.Present();
    if (!m.keys.empty() || m.mouseSeen) return;
    m.Pump(-1);
  }
}

void TerminalConsole::Delay(int ms) {
  Impl& m = *impl_;
  if (!m.active) return;
  int64_t deadline = MonotonicMs() + std::max(ms, 0);
  for (;;) {
    m.CheckSignals();
    if (m.TooSmall()) {
      // Time spent asking for a larger terminal is not part of the pause.
      int64_t before = MonotonicMs();
      m.WaitUntilLargeEnough();
      deadline += MonotonicMs() - before;
      continue;
    }
    m.Present();
    int64_t left = deadline - MonotonicMs();
    if (left <= 0) return;
    m.Pump(static_cast<int>(std::min<int64_t>(left, 1 << 30)));
  }
}

int64_t TerminalConsole::NowMs() { return MonotonicMs(); }

void TerminalConsole::Tone(int hz, int ms) {
  Impl& m = *impl_;
  if (!m.active) return;
  if (m.linuxConsole && hz > 0 && ms > 0) {
    // Only the Linux console has a speaker we can tune; the pitch and length
    // are put back on exit.
    char tune[48];
    std::snprintf(tune, sizeof tune, "\033[10;%d]\033[11;%d]", hz, ms);
    m.pending += tune;
    m.toneSet = true;
  }
  const terminal::OutputCaps& caps = m.painter->Caps();
  m.pending += caps.bel.empty() ? caps.flash : caps.bel;
  m.Present();  // the screen and the bell in one write
  Delay(ms);
}

bool TerminalConsole::PrinterReady() { return spooler_.Ready(); }
bool TerminalConsole::PrinterWrite(const std::string& bytes) {
  // A quit signal while the spooler is waited for ends the program at once,
  // as at any other wait of the console.
  spooler_.HeedWhileWaiting(terminal::WakeFd(), [this] {
    terminal::DrainWake();
    impl_->CheckSignals();
  });
  return spooler_.Print(bytes);
}

void TerminalConsole::Present() { impl_->Present(); }

}  // namespace oq::platform
