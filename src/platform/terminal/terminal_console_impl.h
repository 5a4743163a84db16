// The state of the terminal console, shared by its two halves:
// terminal_session.cpp takes the terminal over and gives it back (line
// modes, the bytes on the way in and out, stops and continues), and
// terminal_console.cpp waits (presenting the screen, reading what came,
// handing it on as keys and mouse moves). Private to this folder.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <termios.h>
#include <vector>

#include "platform/terminal/terminal_console.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_mouse.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminal_style.h"

namespace oq::platform {

struct TerminalConsole::Impl {
  TextScreen& screen;
  MouseDriver& mouse;

  bool active = false;
  bool utf8 = false;
  termios savedModes{}, programModes{};
  terminal::ColourMode colourMode = terminal::ColourMode::kNone;
  std::unique_ptr<terminal::ScreenPainter> painter;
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
  bool stopTyped = false;       // Ctrl-Z read, to be heeded as SIGTSTP
  terminal::LastReport lastReport;

  terminal::KeyTable keyTable;
  std::unique_ptr<terminal::InputDecoder> decoder;
  std::vector<terminal::InputEvent> events;
  std::deque<KeyStroke> keys;
  int64_t lastByteMs = 0;
  int failedReads = 0;

  Impl(TextScreen& s, MouseDriver& m) : screen(s), mouse(m) {}

  // terminal_session.cpp
  bool Start(std::string* whyNot);
  void Restore();
  std::string EnteringBytes(bool screenToo) const;
  std::string LeavingBytes();
  std::string FatalResetBytes() const;
  void QuerySize();
  void CheckSignals();
  void SuspendForStop();
  void AfterContinue();
  void RepaintEverything();

  // terminal_console.cpp
  bool TooSmall() const { return rows < kScreenRows || cols < kScreenColumns; }
  void Present();
  void Flush();
  void ShowSizeRequest();
  void AfterResize();
  void WaitUntilLargeEnough();
  enum class Read { kBytes, kNothing, kFailed };
  Read ReadWaiting();
  void Pump(int timeoutMs);
  void FinishSequence();
  void Deliver();
};

}  // namespace oq::platform
