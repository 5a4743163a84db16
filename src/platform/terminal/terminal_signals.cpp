// Handlers record and wake; only the fatal one acts, using nothing but
// async-signal-safe calls.
#include "platform/terminal/terminal_signals.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace oq::platform::terminal {

namespace {

volatile sig_atomic_t g_quit = 0;
volatile sig_atomic_t g_stop = 0;
volatile sig_atomic_t g_cont = 0;
int g_pipe[2] = {-1, -1};

termios g_savedModes;
bool g_haveSavedModes = false;
char g_reset[256];
volatile sig_atomic_t g_resetLength = 0;

// Every signal whose default would end the program: it ends in order
// instead, through TerminalQuit, with the terminal given back. The real-time
// signals, whose numbers are known only at run time, are of this kind too.
constexpr int kQuitSignals[] = {
    SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// Faults: the program cannot go on, so the handler resets the terminal itself.
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP};
constexpr int kMaxSignal = 65;
struct sigaction g_previous[kMaxSignal];
bool g_installed[kMaxSignal] = {};
struct sigaction g_curseWinch;
bool g_winchChained = false;

void Wake() {
  int saved = errno;
  if (g_pipe[1] >= 0) {
    char b = 0;
    ssize_t r = write(g_pipe[1], &b, 1);  // a full pipe already wakes the console
    (void)r;
  }
  errno = saved;
}

// One write() of the reset string and the saved line modes: all a handler
// may do for the terminal.
void ResetTerminalNow() {
  if (g_resetLength > 0) {
    ssize_t r = write(STDOUT_FILENO, g_reset, static_cast<size_t>(g_resetLength));
    (void)r;
  }
  if (g_haveSavedModes) tcsetattr(STDIN_FILENO, TCSANOW, &g_savedModes);
}

void OnQuit(int sig) {
  if (g_quit != 0) {
    // The first one has not been heeded: the program is not coming back to
    // a wait. This one takes its course at once, after the reset.
    int saved = errno;
    ResetTerminalNow();
    sigaction(sig, &g_previous[sig], nullptr);
    raise(sig);  // delivered when the handler returns
    errno = saved;
    return;
  }
  g_quit = sig;
  Wake();
}
void OnStop(int) {
  g_stop = 1;
  Wake();
}
void OnContinue(int) {
  g_cont = 1;
  Wake();
}

void OnWinch(int sig, siginfo_t* info, void* context) {
  if (g_curseWinch.sa_flags & SA_SIGINFO) {
    if (g_curseWinch.sa_sigaction) g_curseWinch.sa_sigaction(sig, info, context);
  } else if (g_curseWinch.sa_handler != SIG_DFL && g_curseWinch.sa_handler != SIG_IGN) {
    g_curseWinch.sa_handler(sig);
  }
  Wake();
}

void OnFatal(int sig, siginfo_t* info, void*) {
  ResetTerminalNow();
  // Hand the signal to whoever had it before us (the default action, or a
  // sanitizer's report). A fault repeats by itself when we return; a signal
  // that was sent must be sent again.
  sigaction(sig, &g_previous[sig], nullptr);
  if (!info || info->si_code <= 0) raise(sig);
}

void Install(int sig, void (*handler)(int), void (*action)(int, siginfo_t*, void*)) {
  struct sigaction old;
  if (sigaction(sig, nullptr, &old) != 0) return;
  if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) return;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sigemptyset(&sa.sa_mask);
  // No SA_RESTART: a wait must come back when a signal arrives.
  if (action) {
    sa.sa_sigaction = action;
    sa.sa_flags = SA_SIGINFO;
  } else {
    sa.sa_handler = handler;
  }
  if (sigaction(sig, &sa, &g_previous[sig]) == 0) g_installed[sig] = true;
}

}  // namespace

void InstallSignalHandlers() {
  if (g_pipe[0] < 0 && pipe(g_pipe) == 0) {
    for (int fd : g_pipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  g_haveSavedModes = tcgetattr(STDIN_FILENO, &g_savedModes) == 0;
  g_quit = g_stop = g_cont = 0;
  for (int sig : kQuitSignals) Install(sig, OnQuit, nullptr);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < kMaxSignal; ++sig) Install(sig, OnQuit, nullptr);
  Install(SIGTSTP, OnStop, nullptr);
  Install(SIGCONT, OnContinue, nullptr);
  for (int sig : kFatalSignals) Install(sig, nullptr, OnFatal);
}

void ChainWinchHandler() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sigemptyset(&sa.sa_mask);
  sa.sa_sigaction = OnWinch;
  sa.sa_flags = SA_SIGINFO;
  if (sigaction(SIGWINCH, &sa, &g_curseWinch) == 0) g_winchChained = true;
}

void SetFatalResetBytes(const std::string& bytes) {
  g_resetLength = 0;
  size_t n = bytes.size() < sizeof g_reset ? bytes.size() : sizeof g_reset - 1;
  std::memcpy(g_reset, bytes.data(), n);
  g_resetLength = static_cast<sig_atomic_t>(n);
}

void RemoveSignalHandlers() {
  g_resetLength = 0;
  if (g_winchChained) {
    sigaction(SIGWINCH, &g_curseWinch, nullptr);
    g_winchChained = false;
  }
  for (int sig = 1; sig < kMaxSignal; ++sig)
    if (g_installed[sig]) {
      sigaction(sig, &g_previous[sig], nullptr);
      g_installed[sig] = false;
    }
  for (int& fd : g_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

int WakeFd() { return g_pipe[0]; }

void DrainWake() {
  char buf[64];
  while (g_pipe[0] >= 0 && read(g_pipe[0], buf, sizeof buf) > 0) {
  }
}

int TakeQuitSignal() {
  int sig = g_quit;
  g_quit = 0;
  return sig;
}

bool TakeStopRequest() {
  bool stop = g_stop != 0;
  g_stop = 0;
  return stop;
}

bool TakeContinued() {
  bool cont = g_cont != 0;
  g_cont = 0;
  return cont;
}

void StopProcess() {
  struct sigaction dfl, ours;
  std::memset(&dfl, 0, sizeof dfl);
  sigemptyset(&dfl.sa_mask);
  dfl.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &dfl, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace oq::platform::terminal
