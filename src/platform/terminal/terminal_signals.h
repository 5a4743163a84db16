// Signals of the terminal console. Handlers only note what arrived and wake
// the console's poll() through a pipe; the console then acts in its own time
// (terminal_session.cpp: TerminalQuit, giving the terminal back before a
// stop, a new size). Only the fatal handler acts itself: one write() of a
// reset string and the saved terminal modes, then the signal takes its
// course.
#pragma once

#include <string>

namespace oq::platform::terminal {

// Before the terminal is changed: saves its modes and installs the handlers
// for every signal whose default ends the process (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT, SIGPIPE, SIGUSR1 and the like, noted as a quit; the faults, reset
// at once; not SIGXFSZ, which the programs ignore), for SIGTSTP and SIGCONT,
// and for SIGWINCH. A quit signal that comes while an earlier one is still
// unheeded resets the terminal at once and ends the process as its default
// would. Signals the caller's parent set to be ignored stay ignored, but for
// SIGWINCH, which is ignored by default.
void InstallSignalHandlers();
// What the fatal path writes to standard output; empty while the terminal is
// not in the program's mode. At most 255 bytes.
void SetFatalResetBytes(const std::string& bytes);
// Puts back the handlers that were there before InstallSignalHandlers.
void RemoveSignalHandlers();

// The read end of the wake-up pipe, and emptying it.
int WakeFd();
void DrainWake();

// What arrived since the last look, each taken in the same step as it is
// read, so that one arriving meanwhile waits for the next look: a quit
// signal (0 if none), a stop request, a continue, a new terminal size.
int TakeQuitSignal();
bool TakeStopRequest();
bool TakeContinued();
bool TakeResized();

// Stops the process as SIGTSTP's default would; returns once continued.
void StopProcess();

}  // namespace oq::platform::terminal
