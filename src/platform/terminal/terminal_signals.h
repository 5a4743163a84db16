// Signals of the terminal console. Handlers only note what arrived and wake
// the console's poll() through a pipe; terminal_console.cpp then acts in its
// own time (TerminalQuit, or giving the terminal back before a stop). Only
// the fatal handler acts itself: one write() of a reset string and the saved
// terminal modes, then the signal takes its course.
#pragma once

#include <string>

namespace oq::platform::terminal {

// Before curses starts: saves the terminal modes and installs the handlers
// for SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT and the fatal signals.
// Signals the caller's parent set to be ignored stay ignored.
void InstallSignalHandlers();
// After curses has set its own SIGWINCH handler: wraps it so that a resize
// wakes the console too.
void ChainWinchHandler();
// What the fatal path writes to standard output; empty while the terminal is
// not in the program's mode. At most 255 bytes.
void SetFatalResetBytes(const std::string& bytes);
void RemoveSignalHandlers();

// The read end of the wake-up pipe, and emptying it.
int WakeFd();
void DrainWake();

// What arrived since the last look: a quit signal (0 if none), a stop
// request, a continue.
int TakeQuitSignal();
bool TakeStopRequest();
bool TakeContinued();

// Stops the process as SIGTSTP's default would; returns once continued.
void StopProcess();

}  // namespace oq::platform::terminal
