// The terminal console: presents the text screen through ncursesw, reads keys
// and mouse reports from one input stream, and sleeps in poll() while it
// waits. Decoding is left to KeyDecoder and ApplyMouseEvent, cell looks to
// terminal_style; this file only talks to curses and the kernel.
#include "platform/terminal/terminal_console.h"

#include <algorithm>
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
#include "platform/terminal/terminal_signals.h"
#include "platform/terminal/terminal_style.h"

namespace oq::platform {

using terminal::ColourMode;
using terminal::KeyDecoder;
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

// Our own escapes go through stdio, which curses does not flush; curses
// writes its own output straight away, so flushing at once keeps the order.
void SendRaw(const char* bytes) {
  if (!bytes) return;
  std::fputs(bytes, stdout);
  std::fflush(stdout);
}

std::string CapOrEmpty(const char* name) {
  const char* s = tigetstr(name);
  if (!s || s == reinterpret_cast<const char*>(-1)) return {};
  return s;
}

const cchar_t* AcsFor(terminal::AcsGlyph g) {
  using G = terminal::AcsGlyph;
  switch (g) {
    case G::kVline: return WACS_VLINE;
    case G::kHline: return WACS_HLINE;
    case G::kUlcorner: return WACS_ULCORNER;
    case G::kUrcorner: return WACS_URCORNER;
    case G::kLlcorner: return WACS_LLCORNER;
    case G::kLrcorner: return WACS_LRCORNER;
    case G::kLtee: return WACS_LTEE;
    case G::kRtee: return WACS_RTEE;
    case G::kTtee: return WACS_TTEE;
    case G::kBtee: return WACS_BTEE;
    case G::kPlus: return WACS_PLUS;
    case G::kBlock: return WACS_BLOCK;
    case G::kBoard: return WACS_BOARD;
    case G::kCkboard: return WACS_CKBOARD;
    case G::kRarrow: return WACS_RARROW;
    case G::kLarrow: return WACS_LARROW;
    case G::kUarrow: return WACS_UARROW;
    case G::kDarrow: return WACS_DARROW;
    case G::kDiamond: return WACS_DIAMOND;
    case G::kBullet: return WACS_BULLET;
    case G::kDegree: return WACS_DEGREE;
    case G::kPlminus: return WACS_PLMINUS;
    case G::kLequal: return WACS_LEQUAL;
    case G::kGequal: return WACS_GEQUAL;
    case G::kPi: return WACS_PI;
    case G::kSterling: return WACS_STERLING;
    case G::kNone: break;
  }
  return nullptr;
}

// DECSCUSR looks for the PC's shapes: its normal cursor is a blinking
// underline; there is no half block, so that one blinks as a block too.
int DecscusrFor(CursorShape shape) { return shape == CursorShape::Normal ? 3 : 1; }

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
  bool active = false;
  bool utf8 = false;
  bool acsBlock = false;  // the alternate set has a full block
  ColourMode colourMode = ColourMode::kNone;
  bool mouseReports = false;  // the terminal reports the mouse
  std::string setShape;       // terminfo Ss, when the entry has it
  std::string resetShape;     // what gives the user's cursor back after Ss
  bool shapeSent = false;
  bool linuxConsole = false;
  bool toneSet = false;
  int shownShape = -1;  // CursorShape last sent, -1 none
  int requestCols = -1, requestLines = -1;  // size the enlarge request shows
  bool mouseSeen = false;
  bool interruptAtRequest = false;  // Ctrl-C typed at the enlarge request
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
  void DrawCells();
  void PlaceCursor();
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
  terminal::ChainWinchHandler();
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(25);

  if (has_colors()) start_color();
  colourMode = terminal::ChooseColourMode(has_colors(), COLORS, COLOR_PAIRS);
  for (const auto& p : terminal::PairsToInit(colourMode))
    init_pair(static_cast<short>(p.pair), static_cast<short>(p.foreground), static_cast<short>(p.background));

  RegisterFallbacks();
  acsBlock = terminal::AcsHas(CapOrEmpty("acsc"), '0');
  setShape = CapOrEmpty("Ss");
  // The entry's own reset (Se) where it has one: xterm takes \e[0 q for a
  // blinking block, whatever the user's cursor was.
  resetShape = setShape.empty() ? "" : CapOrEmpty("Se");
  if (!setShape.empty() && resetShape.empty()) resetShape = kCursorDefault;
  int kdMode = 0;
  linuxConsole = ioctl(STDOUT_FILENO, KDGETMODE, &kdMode) == 0;
  EnableMouse();

  active = true;
  terminal::SetFatalResetBytes(FatalResetBytes());
  erase();
  screen.MarkAllDirty();
  shownShape = -1;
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
  s += CapOrEmpty("sgr0") + CapOrEmpty("cnorm") + CapOrEmpty("rmkx") + CapOrEmpty("rmcup") + "\r\n";
  return s;
}

void TerminalConsole::Impl::Restore() {
  if (!active) return;
  active = false;
  terminal::SetFatalResetBytes("");
  DisableMouse();
  if (toneSet) SendRaw("\033[10]\033[11]");
  if (shapeSent) SendRaw(resetShape.c_str());
  curs_set(1);
  endwin();
  std::fflush(stdout);
  delscreen(term);
  term = nullptr;
  terminal::RemoveSignalHandlers();
  keys.clear();
  decoder.Reset();
}

// --- presenting -------------------------------------------------------------

void TerminalConsole::Impl::Present() {
  if (!active) return;
  if (TooSmall()) {
    ShowSizeRequest();
    return;
  }
  bool cursorChanged = screen.CursorDirty() || shownShape != static_cast<int>(screen.Shape());
  if (!screen.AnyDirty() && !cursorChanged) return;
  DrawCells();
  PlaceCursor();
  screen.ClearDirty();
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalConsole::Impl::DrawCells() {
  if (!screen.AnyDirty()) return;
  cchar_t run[kScreenColumns];
  for (int row = 0; row < kScreenRows; ++row) {
    int col = 0;
    while (col < kScreenColumns) {
      int index = row * kScreenColumns + col;
      if (!screen.Dirty(index)) {
        ++col;
        continue;
      }
      int first = col;
      for (; col < kScreenColumns && screen.Dirty(row * kScreenColumns + col); ++col) {
        ScreenCell cell = screen.CellAt(row * kScreenColumns + col);
        terminal::CellStyle style = terminal::StyleForAttr(cell.attr, colourMode);
        attr_t attrs = A_NORMAL;
        if (style.bold) attrs |= A_BOLD;
        if (style.blink) attrs |= A_BLINK;
        if (style.reverse) attrs |= A_REVERSE;
        wchar_t text[CCHARW_MAX] = {0};
        const cchar_t* acs = nullptr;
        if (utf8) {
          text[0] = static_cast<wchar_t>(Cp437ToUnicode(cell.ch));
        } else {
          terminal::FallbackGlyph g = terminal::FallbackFor(cell.ch, acsBlock);
          acs = AcsFor(g.acs);
          text[0] = static_cast<wchar_t>(static_cast<unsigned char>(g.ascii));
          if (g.inverse) attrs ^= A_REVERSE;
        }
        if (acs) {
          // The alternate-set glyph keeps its own flags; our colours go on top.
          attr_t acsAttrs = 0;
          short acsPair = 0;
          wchar_t acsText[CCHARW_MAX] = {0};
          if (getcchar(acs, acsText, &acsAttrs, &acsPair, nullptr) == OK) {
            std::copy(acsText, acsText + CCHARW_MAX, text);
            attrs |= acsAttrs;
          }
        }
        setcchar(&run[col - first], text, attrs, static_cast<short>(style.pair), nullptr);
      }
      // The n-variant does not move the cursor, so the bottom-right cell is
      // written like any other.
      mvwadd_wchnstr(stdscr, row, first, run, col - first);
    }
  }
}

void TerminalConsole::Impl::PlaceCursor() {
  CursorShape shape = screen.Shape();
  if (static_cast<int>(shape) != shownShape) {
    if (shape == CursorShape::Hidden) {
      curs_set(0);
    } else if (!setShape.empty()) {
      curs_set(1);
      SendRaw(tiparm(setShape.c_str(), DecscusrFor(shape)));
      shapeSent = true;
    } else if (shape != CursorShape::Normal) {
      // Without DECSCUSR the nearest to a block is the "very visible"
      // cursor, which is a block on the Linux console. Some entries' very
      // visible cursor does not show a hidden one, so it is shown first.
      curs_set(1);
      curs_set(2);
    } else {
      curs_set(1);
    }
    std::fflush(stdout);
    shownShape = static_cast<int>(shape);
  }
  int col = std::clamp(screen.CursorColumn(), 1, kScreenColumns) - 1;
  int row = std::clamp(screen.CursorRow(), 1, kScreenRows) - 1;
  wmove(stdscr, row, col);
}

void TerminalConsole::Impl::ShowSizeRequest() {
  if (requestCols == COLS && requestLines == LINES) return;
  requestCols = COLS;
  requestLines = LINES;
  char text[128];
  std::snprintf(text, sizeof text,
                "Please enlarge the terminal to at least %d x %d (now %dx%d), or press Ctrl-C to quit.",
                kScreenColumns, kScreenRows, COLS, LINES);
  erase();
  // Word by word over as many lines as it takes: a narrow terminal must still
  // show the way out.
  std::istringstream words(text);
  std::string word, line;
  int row = 0;
  while (words >> word) {
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > COLS) {
      if (row < LINES) mvwaddnstr(stdscr, row++, 0, line.c_str(), COLS);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (row < LINES && COLS > 0) mvwaddnstr(stdscr, row, 0, line.c_str(), COLS);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalConsole::Impl::AfterResize() {
  if (TooSmall()) return;  // the next wait shows the request
  requestCols = requestLines = -1;
  erase();
  clearok(curscr, TRUE);
  screen.MarkAllDirty();
}

void TerminalConsole::Impl::WaitUntilLargeEnough() {
  while (TooSmall()) {
    ShowSizeRequest();
    Pump(-1);  // Deliver drops what arrives meanwhile
    CheckSignals();
    if (interruptAtRequest) {
      interruptAtRequest = false;
      throw TerminalQuit{SIGINT};
    }
  }
  AfterResize();
}

// --- signals ----------------------------------------------------------------

void TerminalConsole::Impl::CheckSignals() {
  if (!active) return;
  if (int sig = terminal::TakeQuitSignal()) throw TerminalQuit{sig};
  if (terminal::TakeStopRequest()) SuspendForStop();
  if (terminal::TakeContinued()) AfterContinue();
}

void TerminalConsole::Impl::SuspendForStop() {
  DisableMouse();
  if (shapeSent) SendRaw(resetShape.c_str());
  endwin();
  std::fflush(stdout);
  terminal::StopProcess();
  // Continued: back into the program's mode with a full repaint.
  terminal::TakeContinued();
  doupdate();
  keypad(stdscr, TRUE);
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
  clearok(curscr, TRUE);
  screen.MarkAllDirty();
  shownShape = -1;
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
  // While the enlarge request stands, nothing of the program can be seen:
  // keys typed at it are dropped, all but Ctrl-C, which in raw mode raises no
  // SIGINT and would otherwise leave no way out but resizing.
  if (!TooSmall()) {
    keys.insert(keys.end(), decoded.begin(), decoded.end());
  } else if (std::find(decoded.begin(), decoded.end(), CharKey(3)) != decoded.end()) {
    interruptAtRequest = true;
  }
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
    wtimeout(stdscr, decoder.Pending() ? decoder.MoreWaitMs() : 0);
    wint_t ch = 0;
    int r = wget_wch(stdscr, &ch);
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
  m.Present();
  if (m.linuxConsole && hz > 0 && ms > 0) {
    // Only the Linux console has a speaker we can tune; the pitch and length
    // are put back on exit.
    char tune[48];
    std::snprintf(tune, sizeof tune, "\033[10;%d]\033[11;%d]", hz, ms);
    SendRaw(tune);
    m.toneSet = true;
  }
  beep();
  std::fflush(stdout);
  Delay(ms);
}

bool TerminalConsole::PrinterReady() { return spooler_.Ready(); }
bool TerminalConsole::PrinterWrite(const std::string& bytes) { return spooler_.Print(bytes); }

void TerminalConsole::Present() { impl_->Present(); }

}  // namespace oq::platform
