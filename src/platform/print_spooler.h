// The printer channel on Linux: the system's print spooler, run as a child
// with a fixed command line (no shell, nothing typed by the user on it), the
// job on its standard input and its own output thrown away, so it can never
// write over the screen. The terminal console (terminal/) owns one; the
// headless console records jobs itself.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace oq::platform {

// A spooler's command line: the program, then the fixed arguments it always
// gets. A program without a "/" is looked for on PATH.
using SpoolerCommand = std::vector<std::string>;

// "lp", else "lpr", each asked to stay quiet and to title the job.
std::vector<SpoolerCommand> DefaultSpoolerCommands();

// Where `program` would be run from: itself when it holds a "/", else the
// first executable file of that name in PATH's absolute directories. Empty
// and relative PATH entries are skipped: the current directory holds the
// user's puzzle files, not programs to run. "" when there is none.
std::string FindProgram(const std::string& program);

class PrintSpooler {
 public:
  // lp and lpr hand a job to the print service and return within a second
  // or so; one that has not returned after this long never will.
  static constexpr int kDefaultTimeoutMs = 10000;

  explicit PrintSpooler(std::vector<SpoolerCommand> commands = DefaultSpoolerCommands(),
                        int timeoutMs = kDefaultTimeoutMs);

  // One of the commands can be run. Looked up each time, so a spooler
  // installed while the program runs is found.
  bool Ready() const;
  // Runs the first command that can be run with `bytes` on its standard
  // input, in a process group of its own, and waits for it, at most the
  // time-out. True when it took the job (exit status 0); false when there
  // is none, it cannot be started, it refused, or it ran out of time (its
  // whole process group is killed then).
  bool Print(const std::string& bytes) const;

  // While Print waits, `heed` is called whenever `fd` becomes readable or a
  // signal interrupts the wait (the terminal console's wake-up pipe and its
  // look at the signals). It may throw, to end the program at once; the
  // spooler's process group is killed before the exception goes on.
  void HeedWhileWaiting(int fd, std::function<void()> heed);

 private:
  bool Wait(pid_t pid) const;

  std::vector<SpoolerCommand> commands_;
  int timeoutMs_;
  int heedFd_ = -1;
  std::function<void()> heed_;
};

}  // namespace oq::platform
