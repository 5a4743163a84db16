// Taking the terminal over and giving it back: the line modes, the bytes
// that put the terminal into the program's modes and take them out again
// (merged, and only what the program changed), the reset a fatal signal
// sends, and what a stop, a continue or a resize does between the waits.
#include "platform/terminal/terminal_console_impl.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <linux/kd.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/terminal/terminal_sequences.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/terminal/terminal_terminfo.h"

namespace oq::platform {

using terminal::KeyTable;
using terminal::MergeModes;
using terminal::ScreenPainter;

namespace {

constexpr char kMouseAnyMotionOn[] = "\033[?1003h";
constexpr char kMouseAnyMotionOff[] = "\033[?1003l";
// The terminal's default cursor, for entries that set shapes but name no
// reset of their own.
constexpr char kCursorDefault[] = "\033[0 q";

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
  if (!terminal::OpenTerminalEntry())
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

// The keypad's and the mouse's modes, and the program's own screen, in the
// order that matters (any-motion tracking after the entry's own request,
// which would switch it off again), the screen last so that its modes merge
// with the others into one sequence.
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
  s += terminal::PlainPenBytes(painter->Caps());
  for (const char* cap : {"cnorm", "rmkx", "rmcup"}) s += terminal::EntryString(cap);
  s += "\r\n";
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

// --- signals ----------------------------------------------------------------

void TerminalConsole::Impl::CheckSignals() {
  if (!active) return;
  if (int sig = terminal::TakeQuitSignal()) throw TerminalQuit{sig};
  if (interruptTyped) {
    interruptTyped = false;
    throw TerminalQuit{SIGINT};
  }
  const bool stopSent = terminal::TakeStopRequest();
  if (stopSent || stopTyped) {
    stopTyped = false;
    SuspendForStop();
  }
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

}  // namespace oq::platform
