// The terminal console's waits: each presents the text screen, then sleeps
// in poll() until input, a signal or the time-out; what came is read in one
// call, decoded (InputDecoder, ApplyMouseEvent) and handed on, keys to the
// queue and mouse reports to the driver. Taking the terminal over and giving
// it back is terminal_session.cpp's.
#include "platform/terminal/terminal_console_impl.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include "platform/io.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/terminal/terminal_terminfo.h"

namespace oq::platform {

using terminal::InputDecoder;
using terminal::InputEvent;
using terminal::KeyTable;

namespace {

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
  // A terminal that is gone is found out by the next wait.
  WriteAll(STDOUT_FILENO, bytes.data(), bytes.size());
}

}  // namespace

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

// --- input ------------------------------------------------------------------

void TerminalConsole::Impl::Deliver() {
  for (const InputEvent& e : events) {
    if (e.kind == InputEvent::kKey) {
      // In raw mode Ctrl-C raises no SIGINT and Ctrl-Z no SIGTSTP: at the
      // next look for signals the one ends the program as SIGINT does and
      // the other suspends it as SIGTSTP does, whatever screen is up. No
      // screen gives their codes a meaning, and none reads keys while it
      // saves or builds a file.
      if (e.key == CharKey(3)) {
        interruptTyped = true;
      } else if (e.key == CharKey(26)) {
        stopTyped = true;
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
  // A resize that came while the program was busy is taken before the keys
  // waiting with it: keys typed after the terminal grew back from the
  // enlarge request must not be dropped as typed at it.
  if (terminal::TakeResized()) {
    QuerySize();
    AfterResize();
  }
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
  // A Ctrl-C or a Ctrl-Z among the discarded keys still counts. Before the
  // program first waits nothing but keys can be there (the mouse reports
  // only once the first screen is out), and neither byte is ever part of a
  // sequence: the raw bytes say it without the key table being built on the
  // way to the first screen. Reads do not block in the program's modes.
  if (m.decoder) {
    m.Pump(0);
  } else {
    char buf[256];
    for (ssize_t n; (n = read(STDIN_FILENO, buf, sizeof buf)) > 0;) {
      if (std::memchr(buf, 3, static_cast<size_t>(n))) m.interruptTyped = true;
      if (std::memchr(buf, 26, static_cast<size_t>(n))) m.stopTyped = true;
    }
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
