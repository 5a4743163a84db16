// Handlers record and wake; only the fatal one acts, using nothing but
// async-signal-safe calls. What they record is in lock-free atomics, which a
// handler may touch and the console take in one step.
#include "platform/terminal/terminal_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace oq::platform::terminal {

namespace {

static_assert(std::atomic<int>::is_always_lock_free, "a handler may only touch lock-free atomics");
static_assert(std::atomic<size_t>::is_always_lock_free, "a handler may only touch lock-free atomics");

std::atomic<int> g_quit{0};
std::atomic<int> g_stop{0};
std::atomic<int> g_cont{0};
std::atomic<int> g_resized{0};
int g_pipe[2] = {-1, -1};

termios g_savedModes;
bool g_haveSavedModes = false;
// The bytes are written while the length is 0 and published with it; the
// handler runs on this same thread, so a signal fence orders the two.
char g_reset[256];
std::atomic<size_t> g_resetLength{0};

// Every signal whose default would end the program: it ends in order
// instead, through TerminalQuit, with the terminal given back. The real-time
// signals, whose numbers are known only at run time, are of this kind too.
// SIGXFSZ is not: the programs ignore it from the start
// (files/file_size_signal.h), so that a write past the file-size limit fails
// and is reported while the program goes on.
constexpr int kQuitSignals[] = {
    SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGPIPE,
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
// What a signal did before ours, for the ones below the real-time range; a
// real-time signal is taken only from its default (all that survives an exec
// but being ignored), so that is what it goes back to, and the 32 of them
// need no 5 kB of saved actions.
constexpr int kSavedSignals = 32;
struct sigaction g_previous[kSavedSignals];
bool g_installed[kMaxSignal] = {};

void PutBack(int sig) {
  if (sig < kSavedSignals) {
    sigaction(sig, &g_previous[sig], nullptr);
    return;
  }
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  sigemptyset(&dfl.sa_mask);
  dfl.sa_handler = SIG_DFL;
  sigaction(sig, &dfl, nullptr);
}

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
  size_t n = g_resetLength.load(std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_acquire);
  if (n > 0) {
    ssize_t r = write(STDOUT_FILENO, g_reset, n);
    (void)r;
  }
  if (g_haveSavedModes) tcsetattr(STDIN_FILENO, TCSANOW, &g_savedModes);
}

void OnQuit(int sig) {
  int unheeded = 0;
  if (!g_quit.compare_exchange_strong(unheeded, sig)) {
    // The first one has not been heeded: the program is not coming back to
    // a wait. This one takes its course at once, after the reset.
    int saved = errno;
    ResetTerminalNow();
    PutBack(sig);
    raise(sig);  // delivered when the handler returns
    errno = saved;
    return;
  }
  Wake();
}
void OnStop(int) {
  g_stop.store(1);
  Wake();
}
void OnContinue(int) {
  g_cont.store(1);
  Wake();
}
void OnResize(int) {
  g_resized.store(1);
  Wake();
}

void OnFatal(int sig, siginfo_t* info, void*) {
  ResetTerminalNow();
  // Hand the signal to whoever had it before us (the default action, or a
  // sanitizer's report). A fault repeats by itself when we return; a signal
  // that was sent must be sent again.
  PutBack(sig);
  if (!info || info->si_code <= 0) raise(sig);
}

// One call a signal: ours goes in and what was there comes back, and is put
// back where it must stay. The installer holds every signal blocked
// meanwhile, so none arrives to find ours where it should not be.
// keepIgnored: a signal the parent set to be ignored stays so.
void Install(int sig, void (*handler)(int), void (*action)(int, siginfo_t*, void*), bool keepIgnored = true) {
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
  struct sigaction old;
  if (sigaction(sig, &sa, &old) != 0) return;
  const bool plain = !(old.sa_flags & SA_SIGINFO);
  const bool stays = sig < kSavedSignals ? keepIgnored && plain && old.sa_handler == SIG_IGN
                                         : !plain || old.sa_handler != SIG_DFL;
  if (stays) {
    sigaction(sig, &old, nullptr);
    return;
  }
  if (sig < kSavedSignals) g_previous[sig] = old;
  g_installed[sig] = true;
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
  for (std::atomic<int>* flag : {&g_quit, &g_stop, &g_cont, &g_resized}) flag->store(0);
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  for (int sig : kQuitSignals) Install(sig, OnQuit, nullptr);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < kMaxSignal; ++sig) Install(sig, OnQuit, nullptr);
  Install(SIGTSTP, OnStop, nullptr);
  Install(SIGCONT, OnContinue, nullptr);
  // A resize also wakes the wait, which then asks the terminal its size.
  Install(SIGWINCH, OnResize, nullptr, false);
  for (int sig : kFatalSignals) Install(sig, nullptr, OnFatal);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void SetFatalResetBytes(const std::string& bytes) {
  g_resetLength.store(0, std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_seq_cst);  // no handler reads the bytes as they change
  size_t n = bytes.size() < sizeof g_reset ? bytes.size() : sizeof g_reset - 1;
  std::memcpy(g_reset, bytes.data(), n);
  std::atomic_signal_fence(std::memory_order_release);  // the bytes are in place before the length says so
  g_resetLength.store(n, std::memory_order_relaxed);
}

void RemoveSignalHandlers() {
  SetFatalResetBytes("");
  for (int sig = 1; sig < kMaxSignal; ++sig)
    if (g_installed[sig]) {
      PutBack(sig);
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

int TakeQuitSignal() { return g_quit.exchange(0); }
bool TakeStopRequest() { return g_stop.exchange(0) != 0; }
bool TakeContinued() { return g_cont.exchange(0) != 0; }
bool TakeResized() { return g_resized.exchange(0) != 0; }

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
