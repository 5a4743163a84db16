// The terminal console: presents the text screen, reads keys and mouse
// reports from one input stream through ncursesw, and sleeps in poll() while
// it waits. Decoding is left to KeyDecoder and ApplyMouseEvent, the bytes of
// the screen to ScreenPainter; curses sets the terminal's modes and reads the
// input but draws nothing, so that only the painter's bytes reach the screen.
#include "platform/terminal/terminal_console.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <curses.h>
#include <deque>
#include <langinfo.h>
#include <linux/kd.h>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_mouse.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/terminal/terminal_style.h"

namespace oq::platform {

using terminal::ColourMode;
using terminal::KeyDecoder;
using terminal::ScreenPainter;
using terminal::TermInput;

namespace {

// Key codes we give the fallback sequences; above curses' own and its
// extended keys, below 65536.
constexpr int kFirstPrivateKey = 0xE000;

constexpr char kMouseAnyMotionOn[] = "\033[?1003h";
constexpr char kMouseAnyMotionOff[] = "\033[?1003l";
// The terminal's default cursor, for entries that set shapes but name no
// reset of their own.
constexpr char kCursorDefault[] = "\033[0 q";

int64_t MonotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Everything of ours goes out in one write() where it can: curses writes its
// own output (mode changes) straight away, so this keeps the order too.
void SendRaw(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone; the next wait finds out
    done += static_cast<size_t>(n);
  }
}

std::string CapOrEmpty(const char* name) {
  const char* s = tigetstr(name);
  if (!s || s == reinterpret_cast<const char*>(-1)) return {};
  return s;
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

  SCREEN* term = nullptr;
  WINDOW* input = nullptr;  // a pad: reading from it never makes curses draw
  bool active = false;
  bool utf8 = false;
  ColourMode colourMode = ColourMode::kNone;
  std::unique_ptr<ScreenPainter> painter;
  std::string pending;        // bytes for the terminal, sent by Flush
  bool mouseReports = false;  // the terminal reports the mouse
  std::string resetShape;     // what gives the user's cursor back after Ss
  bool linuxConsole = false;
  bool toneSet = false;
  int requestCols = -1, requestLines = -1;  // size the enlarge request shows
  bool mouseSeen = false;
  bool interruptTyped = false;  // Ctrl-C read, to be heeded as SIGINT
  terminal::LastReport lastReport;

  KeyDecoder decoder;
  std::vector<KeyStroke> decoded;
  std::deque<KeyStroke> keys;
  std::unordered_map<int, std::string> privateNames;

  Impl(TextScreen& s, MouseDriver& m) : screen(s), mouse(m) {}

  bool Start(std::string* whyNot);
  void Restore();
  void EnableMouse();
  void DisableMouse();
  void RegisterFallbacks();
  std::string FatalResetBytes() const;

  bool TooSmall() const { return LINES < kScreenRows || COLS < kScreenColumns; }
  void Present();
  void Flush();
  std::string LeavingBytes();
  void ShowSizeRequest();
  void AfterResize();
  void WaitUntilLargeEnough();

  void CheckSignals();
  void SuspendForStop();
  void AfterContinue();
  void RepaintEverything();

  bool Drain();
  void Pump(int timeoutMs);
  void Take(int result, wint_t ch);
  void Deliver();
  std::string NameOf(int code) const;
};

bool TerminalConsole::Impl::Start(std::string* whyNot) {
  if (active) return true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    if (whyNot) *whyNot = "This program needs a terminal.";
    return false;
  }
  terminal::InstallSignalHandlers();
  std::setlocale(LC_ALL, "");
  utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  term = newterm(nullptr, stdout, stdin);
  if (!term) {
    terminal::RemoveSignalHandlers();
    if (whyNot) {
      const char* t = std::getenv("TERM");
      *whyNot = std::string("This program does not know the terminal type \"") + (t ? t : "") + "\".";
    }
    return false;
  }
  set_term(term);
  terminal::OutputCaps caps;
  terminal::LoadOutputCaps(nullptr, &caps);
  if (caps.format(terminal::OutputCaps::Param::kCup, 0, 0).empty()) {
    endwin();
    delscreen(term);
    term = nullptr;
    terminal::RemoveSignalHandlers();
    if (whyNot) {
      const char* t = std::getenv("TERM");
      *whyNot = std::string("The terminal type \"") + (t ? t : "") + "\" cannot place the cursor.";
    }
    return false;
  }
  terminal::ChainWinchHandler();
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  input = newpad(1, 1);
  keypad(input, TRUE);
  set_escdelay(25);

  colourMode = terminal::ChooseColourMode(caps.setColours && caps.colours > 0, caps.colours, caps.pairs);
  RegisterFallbacks();
  // The entry's own reset (Se) where it has one: xterm takes \e[0 q for a
  // blinking block, whatever the user's cursor was.
  resetShape = caps.setShape ? CapOrEmpty("Se") : "";
  if (caps.setShape && resetShape.empty()) resetShape = kCursorDefault;
  int kdMode = 0;
  linuxConsole = ioctl(STDOUT_FILENO, KDGETMODE, &kdMode) == 0;
  painter = std::make_unique<ScreenPainter>(std::move(caps), colourMode, utf8);
  // curses still holds its start (alternate screen, margins, character
  // sets); one update of its empty screen sends that, and it draws nothing
  // after.
  doupdate();
  EnableMouse();

  active = true;
  terminal::SetFatalResetBytes(FatalResetBytes());
  painter->Invalidate();
  screen.MarkAllDirty();
  lastReport = {};
  return true;
}

void TerminalConsole::Impl::EnableMouse() {
  mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
  mouseinterval(0);
  mouseReports = has_mouse();
  // curses asks only for what the entry names (press and release); motion
  // without a held button needs any-motion tracking, asked for after curses'
  // own request because a later 1000 would switch it off again.
  if (mouseReports) SendRaw(kMouseAnyMotionOn);
}

void TerminalConsole::Impl::DisableMouse() {
  if (!mouseReports) return;
  SendRaw(kMouseAnyMotionOff);
  mousemask(0, nullptr);
}

void TerminalConsole::Impl::RegisterFallbacks() {
  int code = kFirstPrivateKey;
  for (const auto& f : terminal::FallbackSequences()) {
    int known = key_defined(f.sequence.c_str());
    if (known < 0) continue;  // clashes with a known prefix
    if (known > 0) {
      if (!f.replaces) continue;
      define_key(f.sequence.c_str(), 0);  // forgets curses' own name for it
    }
    if (define_key(f.sequence.c_str(), code) == OK) privateNames[code++] = f.name;
  }
}

std::string TerminalConsole::Impl::FatalResetBytes() const {
  std::string s;
  if (mouseReports) s += std::string(kMouseAnyMotionOff) + "\033[?1006l\033[?1000l";
  s += resetShape;
  // A crash cannot know the pen: the normal character set is asked for too.
  s += terminal::PlainPenBytes(painter->Caps()) + CapOrEmpty("cnorm") + CapOrEmpty("rmkx") + CapOrEmpty("rmcup") + "\r\n";
  return s;
}

// Plain attributes, the user's cursor shape and a visible cursor: what the
// shell must find when the program gives the terminal back.
std::string TerminalConsole::Impl::LeavingBytes() {
  std::string s;
  painter->Leave(s);
  if (painter->ShapeSent()) s += resetShape;
  return s + painter->Caps().cnorm;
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
  DisableMouse();
  if (toneSet) pending += "\033[10]\033[11]";
  pending += LeavingBytes();
  Flush();
  endwin();
  std::fflush(stdout);
  delwin(input);
  input = nullptr;
  delscreen(term);
  term = nullptr;
  painter.reset();
  terminal::RemoveSignalHandlers();
  keys.clear();
  decoder.Reset();
}

// --- presenting -------------------------------------------------------------

void TerminalConsole::Impl::Present() {
  if (!active) return;
  if (TooSmall()) {
    ShowSizeRequest();
  } else if (screen.AnyDirty() || screen.CursorDirty() || !pending.empty()) {
    painter->Paint(screen, pending);
    screen.ClearDirty();
  }
  Flush();
}

void TerminalConsole::Impl::Flush() {
  if (pending.empty()) return;
  SendRaw(pending);
  pending.clear();
}

void TerminalConsole::Impl::ShowSizeRequest() {
  if (requestCols == COLS && requestLines == LINES) return;
  requestCols = COLS;
  requestLines = LINES;
  char text[128];
  std::snprintf(text, sizeof text,
                "Please enlarge the terminal to at least %d x %d (now %dx%d), or press Ctrl-C to quit.",
                kScreenColumns, kScreenRows, COLS, LINES);
  // Word by word over as many lines as it takes: a narrow terminal must still
  // show the way out.
  std::istringstream words(text);
  std::string word, line;
  std::vector<std::string> request;
  size_t width = static_cast<size_t>(std::max(COLS, 0));
  while (words >> word) {
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      request.push_back(line.substr(0, width));
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (width > 0) request.push_back(line.substr(0, width));
  if (static_cast<int>(request.size()) > LINES) request.resize(static_cast<size_t>(std::max(LINES, 0)));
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
}

void TerminalConsole::Impl::SuspendForStop() {
  DisableMouse();
  pending += LeavingBytes();
  Flush();
  endwin();
  std::fflush(stdout);
  terminal::StopProcess();
  // Continued: back into the program's mode (curses sends it in an update
  // of its empty screen) and a full repaint.
  terminal::TakeContinued();
  doupdate();
  keypad(input, TRUE);
  EnableMouse();
  RepaintEverything();
}

void TerminalConsole::Impl::AfterContinue() {
  // Stopped by someone else's SIGSTOP: the shell may have changed the
  // terminal meanwhile.
  reset_prog_mode();
  if (mouseReports) SendRaw(kMouseAnyMotionOn);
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

std::string TerminalConsole::Impl::NameOf(int code) const {
  auto it = privateNames.find(code);
  if (it != privateNames.end()) return it->second;
  const char* name = keyname(code);
  return name ? name : "";
}

void TerminalConsole::Impl::Deliver() {
  // In raw mode Ctrl-C raises no SIGINT: it ends the program as SIGINT does,
  // at the next look for signals, whatever screen is up. No screen gives its
  // code a meaning, and none reads keys while it saves or builds a file.
  auto interrupts = std::remove(decoded.begin(), decoded.end(), CharKey(3));
  if (interrupts != decoded.end()) interruptTyped = true;
  decoded.erase(interrupts, decoded.end());
  // While the enlarge request stands, nothing of the program can be seen:
  // the other keys typed at it are dropped.
  if (!TooSmall()) keys.insert(keys.end(), decoded.begin(), decoded.end());
  decoded.clear();
}

void TerminalConsole::Impl::Take(int result, wint_t ch) {
  if (result == KEY_CODE_YES) {
    if (ch == KEY_RESIZE || ch == KEY_MOUSE) {
      decoder.Idle(decoded);
      Deliver();
    }
    if (ch == KEY_RESIZE) {
      AfterResize();
      return;
    }
    if (ch == KEY_MOUSE) {
      // getmouse() hands out the newest queued event first. Applied in that
      // order, a press and release read together would leave the button
      // down for good, and a held button's code beats every key.
      std::vector<MEVENT> events;
      MEVENT ev;
      while (getmouse(&ev) == OK) events.push_back(ev);
      if (TooSmall()) {
        lastReport = {};
        return;
      }
      for (auto it = events.rbegin(); it != events.rend(); ++it) {
        int64_t now = MonotonicMs();
        if (terminal::PointerCameBack(lastReport, it->x, it->y, now)) mouse.ForgetPointer();
        terminal::ApplyMouseEvent(it->x, it->y, static_cast<uint64_t>(it->bstate), mouse);
        lastReport = {true, it->x, it->y, now};
        mouseSeen = true;
      }
      return;
    }
    decoder.Feed(TermInput::Key(NameOf(static_cast<int>(ch))), decoded);
  } else {
    decoder.Feed(TermInput::Char(static_cast<char32_t>(ch)), decoded);
  }
  Deliver();
}

bool TerminalConsole::Impl::Drain() {
  bool any = false;
  for (;;) {
    wtimeout(input, decoder.Pending() ? decoder.MoreWaitMs() : 0);
    wint_t ch = 0;
    int r = wget_wch(input, &ch);
    if (r == ERR) {
      if (!decoder.Pending()) break;
      decoder.Idle(decoded);
      Deliver();
      continue;
    }
    any = true;
    Take(r, ch);
  }
  return any;
}

void TerminalConsole::Impl::Pump(int timeoutMs) {
  // curses may already hold input in its own buffer, which poll() cannot see.
  if (Drain()) return;
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {terminal::WakeFd(), POLLIN, 0}};
  int n = poll(fds, 2, timeoutMs);
  if (n <= 0) return;  // time-out, or a signal: the caller looks at both
  if (fds[1].revents) terminal::DrainWake();
  if (fds[0].revents) {
    bool any = Drain();
    // The terminal is gone and nothing can arrive any more; carrying on
    // would only spin.
    if (!any && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) throw TerminalQuit{SIGHUP};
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
  m.Drain();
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
  m.Drain();  // a Ctrl-C among the discarded keys still counts
  flushinp();
  m.keys.clear();
  m.decoder.Reset();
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
bool TerminalConsole::PrinterWrite(const std::string& bytes) { return spooler_.Print(bytes); }

void TerminalConsole::Present() { impl_->Present(); }

}  // namespace oq::platform
