// Finding the spooler and handing it one job. The job goes through an
// anonymous memory file rather than a pipe: the child reads it at its own
// pace, and a child that ends without reading cannot raise SIGPIPE here.
// The wait for the child sleeps in poll() on a descriptor of the child
// process, so it can end at a time-out or when the console's signals call.
#include "platform/print_spooler.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/io.h"

extern char** environ;

namespace oq::platform {

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The job as a file open for reading from its start, or -1.
int JobFile(const std::string& bytes) {
  int fd = memfd_create("oquilane-print-job", MFD_CLOEXEC);
  if (fd < 0) return -1;
  if (!WriteAll(fd, bytes.data(), bytes.size())) {
    close(fd);
    return -1;
  }
  if (lseek(fd, 0, SEEK_SET) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The spooler's process group, killed and reaped unless it ended by itself,
// also when the wait is left by an exception.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {
#ifdef SYS_pidfd_open
    pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#endif
  }
  ~Child() {
    if (!reaped_) {
      ::kill(-pid_, SIGKILL);
      ::kill(pid_, SIGKILL);
      int status;
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
    }
    if (pidfd_ >= 0) ::close(pidfd_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Whether it has ended, with its status.
  bool Ended(int& status) {
    if (reaped_) return true;
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_ || (r < 0 && errno != EINTR)) reaped_ = true;
    if (r < 0 && errno != EINTR) status = -1;
    return reaped_;
  }
  // Readable when the child ends; -1 on a kernel without process
  // descriptors, where the wait looks again every few milliseconds.
  int Fd() const { return pidfd_; }

 private:
  pid_t pid_;
  int pidfd_ = -1;
  bool reaped_ = false;
};

// Starts path with argv, the job on standard input, standard output and
// errors on /dev/null, no other descriptor of ours, the signals as a fresh
// program has them, in a process group of its own so that all it starts can
// be stopped together.
pid_t StartJob(const std::string& path, const SpoolerCommand& command, int job) {
  std::vector<char*> argv;
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, job, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  posix_spawn_file_actions_addclosefrom_np(&files, 3);
#endif
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGTSTP, SIGWINCH, SIGCHLD, SIGXFSZ})
    sigaddset(&defaults, sig);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  pid_t pid = -1;
  int failed = posix_spawn(&pid, path.c_str(), &files, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  return failed == 0 ? pid : -1;
}

}  // namespace

std::vector<SpoolerCommand> DefaultSpoolerCommands() {
  return {
      {"lp", "-s", "-t", "Oquilane request form"},
      {"lpr", "-T", "Oquilane request form"},
  };
}

std::string FindProgram(const std::string& program) {
  if (program.empty()) return "";
  if (program.find('/') != std::string::npos) return IsExecutableFile(program) ? program : "";
  const char* env = std::getenv("PATH");
  std::string path = env ? env : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  for (;;) {
    std::size_t end = path.find(':', start);
    std::string dir = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && dir[0] == '/') {
      std::string candidate = dir + (dir.back() == '/' ? "" : "/") + program;
      if (IsExecutableFile(candidate)) return candidate;
    }
    if (end == std::string::npos) return "";
    start = end + 1;
  }
}

PrintSpooler::PrintSpooler(std::vector<SpoolerCommand> commands, int timeoutMs)
    : commands_(std::move(commands)), timeoutMs_(timeoutMs) {}

void PrintSpooler::HeedWhileWaiting(int fd, std::function<void()> heed) {
  heedFd_ = fd;
  heed_ = std::move(heed);
}

bool PrintSpooler::Ready() const {
  for (const SpoolerCommand& command : commands_)
    if (!command.empty() && !FindProgram(command[0]).empty()) return true;
  return false;
}

bool PrintSpooler::Print(const std::string& bytes) const {
  for (const SpoolerCommand& command : commands_) {
    if (command.empty()) continue;
    std::string path = FindProgram(command[0]);
    if (path.empty()) continue;
    int job = JobFile(bytes);
    if (job < 0) return false;
    pid_t pid = StartJob(path, command, job);
    close(job);
    return pid > 0 && Wait(pid);
  }
  return false;
}

bool PrintSpooler::Wait(pid_t pid) const {
  Child child(pid);
  const int64_t deadline = SteadyMs() + timeoutMs_;
  for (;;) {
    int status = 0;
    if (child.Ended(status)) return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const int64_t left = deadline - SteadyMs();
    if (left <= 0) return false;  // the child's group goes with `child`
    pollfd fds[2] = {{child.Fd(), POLLIN, 0}, {heed_ ? heedFd_ : -1, POLLIN, 0}};
    const int wait = child.Fd() < 0 ? 20 : static_cast<int>(std::min<int64_t>(left, 1 << 30));
    const int n = ::poll(fds, 2, wait);
    if (heed_ && ((n < 0 && errno == EINTR) || (n > 0 && fds[1].revents != 0))) heed_();
  }
}

}  // namespace oq::platform
