// The console on a real Linux terminal: its own line modes, reading and
// painting, with only the terminal's entry from terminfo. This header is
// free of terminfo so that main() can include it; only
// terminal_terminfo.cpp includes the library's header. The console itself
// is terminal_session.cpp (taking the terminal over and giving it back) and
// terminal_console.cpp (the waits); the key vocabulary lives in
// terminal_keys.h, the decoder in terminal_input.h, the syntax of control
// sequences in terminal_sequences.h, colours and glyphs in terminal_style.h,
// the bytes that draw the screen in terminal_output.h, mouse events in
// terminal_mouse.h, signals in terminal_signals.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/console.h"
#include "platform/print_spooler.h"

namespace oq::platform {

class TerminalConsole : public Console {
 public:
  TerminalConsole();
  ~TerminalConsole() override;  // restores the terminal

  // Puts the terminal into the program's mode (raw keys, mouse reporting,
  // alternate screen). Returns false, with a one-line reason in `whyNot`,
  // when standard input or output is not a terminal or terminfo does not
  // know the terminal type.
  bool Start(std::string* whyNot = nullptr);
  // Gives the terminal back as it was: mouse mode off, cursor to the user's
  // default, the line modes as they were. What is still to be presented is shown first only
  // where the terminal has no alternate screen, the last screen being what
  // then stays on it. Safe to call more than once; also run at exit().
  void Restore();

  // Every wait below (and KeyWaiting) first presents the screen. While the
  // terminal is smaller than 80 x 25 the waits show a request to enlarge it
  // instead and hold the program there, dropping what is typed, until it is
  // large enough. A signal whose default would end the process (SIGINT,
  // SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1 and the like) ends a wait with
  // TerminalQuit, and so does Ctrl-C, as SIGINT, wherever it is typed (even
  // ahead of a FlushKeys); it never reaches the keys. Ctrl-Z, likewise,
  // suspends the program as SIGTSTP does: the terminal is given back until
  // the shell continues the program, which then paints its screen again.
  bool KeyWaiting() override;
  KeyStroke ReadKey() override;
  void FlushKeys() override;
  bool MouseDetect() override;
  void WaitForInput() override;
  void Delay(int ms) override;
  int64_t NowMs() override;
  void Tone(int hz, int ms) override;
  // "LPT1" is the system's print spooler (print_spooler.h); a test can put
  // in its own.
  bool PrinterReady() override;
  bool PrinterWrite(const std::string& bytes) override;
  void SetPrintSpooler(PrintSpooler spooler) { spooler_ = std::move(spooler); }
  void Present() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  PrintSpooler spooler_;
};

// Thrown out of a wait when such a signal arrived, so that main() restores
// the terminal and exits.
struct TerminalQuit {
  int signal;
};

// The exit code after TerminalQuit: 128 + the signal's number, what a shell
// shows for a program that a signal ended (143 for SIGTERM).
inline int QuitExitCode(const TerminalQuit& quit) { return 128 + quit.signal; }

}  // namespace oq::platform
