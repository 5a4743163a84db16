// The console on a real Linux terminal, through ncursesw. This header is
// curses-free so that main() can include it; only the .cpp files of this
// folder include <curses.h>.
#pragma once

#include <memory>

#include "platform/console.h"

namespace oq::platform {

class TerminalConsole : public Console {
 public:
  TerminalConsole();
  ~TerminalConsole() override;  // restores the terminal

  // Puts the terminal into the program's mode (raw keys, mouse reporting,
  // alternate screen). Returns false when standard input or output is not a
  // terminal.
  bool Start();
  // Gives the terminal back as it was: mouse mode off, cursor to the user's
  // default, curses ended. Safe to call more than once.
  void Restore();

  bool KeyWaiting() override;
  KeyStroke ReadKey() override;
  void FlushKeys() override;
  bool MouseDetect() override;
  void WaitForInput() override;
  void Delay(int ms) override;
  int64_t NowMs() override;
  void Tone(int hz, int ms) override;
  bool PrinterReady() override;
  void PrinterWrite(const std::string& bytes) override;
  void Present() override;

  // Set by the signal handlers; the program unwinds through TerminalQuit.
  static volatile int pendingSignal;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Thrown out of a wait when SIGINT, SIGTERM or SIGHUP arrived, so that main()
// restores the terminal and exits.
struct TerminalQuit {
  int signal;
};

}  // namespace oq::platform
