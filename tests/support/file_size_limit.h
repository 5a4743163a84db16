// Code run in a forked child under a real file-size limit (setrlimit
// RLIMIT_FSIZE, what `ulimit -f` sets in a shell): there a write past the
// limit raises SIGXFSZ, whose default action ends the process on the spot,
// and fails with EFBIG only where the signal is ignored. The child's
// disposition of SIGXFSZ is the parent's, so a body that starts a program
// shows what that program does about it itself.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <string>

namespace oq::testing {

struct LimitedRun {
  // The child's exit status, or 128 + the signal that ended it, as a shell
  // shows it.
  int status = -1;
  // What the body answered, for the parent to look at.
  std::string report;
};

inline LimitedRun RunUnderFileSizeLimit(rlim_t bytes, const std::function<std::string()>& body) {
  LimitedRun run;
  int fds[2];
  if (::pipe(fds) != 0) return run;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return run;
  }
  if (pid == 0) {
    ::close(fds[0]);
    const struct rlimit limit = {bytes, bytes};
    std::string report;
    int code = 0;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      report = "setrlimit failed";
      code = 2;
    } else {
      try {
        report = body();
      } catch (...) {
        report = "the body threw";
        code = 1;
      }
    }
    for (std::size_t done = 0; done < report.size();) {
      const ssize_t n = ::write(fds[1], report.data() + done, report.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    // Nothing of the test program's own shut-down runs in the copy.
    ::_exit(code);
  }
  ::close(fds[1]);
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    run.report.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
  return run;
}

}  // namespace oq::testing
