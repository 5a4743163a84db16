// The writers' lock and the wait for it.
#include "platform/files/writers_lock.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>

#include <chrono>
#include <cstdint>

#include "platform/console.h"

namespace oq::platform {

namespace {

// A save takes milliseconds and a build of 200 acrostics well under a
// second; a writer that holds a file for longer than this is stuck, and the
// one waiting says so rather than waiting with it.
constexpr int kLockWaitMs = 5000;
constexpr int kLockPollMs = 20;

// The console's clock where there is a console, so that a test's wait costs
// no real time and a terminal keeps taking keys in while it waits.
int64_t NowMs() {
  if (ConsoleInstalled()) return TheConsole().NowMs();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Pause(int ms) {
  if (ConsoleInstalled()) {
    TheConsole().Delay(ms);
    return;
  }
  timespec left{0, static_cast<long>(ms) * 1000000L};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

bool LockingUnsupported(int err) { return err == ENOLCK || err == EINVAL || err == EOPNOTSUPP || err == EBADF; }

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

int LockForWriting(FileOps& ops, int fd) {
  const int64_t start = NowMs();
  for (;;) {
    if (Uninterrupted([&] { return ops.Lock(fd, LOCK_EX | LOCK_NB); }) == 0) return 0;
    if (LockingUnsupported(errno)) return 0;
    if (errno != EWOULDBLOCK) return -1;
    if (NowMs() - start >= kLockWaitMs) {
      errno = EWOULDBLOCK;
      return -1;
    }
    Pause(kLockPollMs);
  }
}

int NameLock::Take(FileOps& ops, const std::string& name) {
  Release();
  // Each round that finds the name moved on saw another writer finish; a
  // few rounds are plenty unless something replaces the file in a loop.
  for (int round = 0; round < 20; ++round) {
    int fd = Uninterrupted([&] { return ops.Open(name, O_RDONLY | kNoFollowOpenFlags, 0); });
    if (fd < 0) {
      // Nothing there, or a link, a FIFO, a directory: no file of ours to
      // keep other writers away from.
      if (errno == ENOENT || errno == ELOOP || errno == ENXIO || errno == EISDIR) return 0;
      return -1;
    }
    struct stat held, named;
    if (Uninterrupted([&] { return ops.Stat(fd, &held); }) != 0 || LockForWriting(ops, fd) != 0) {
      const int err = errno;
      ops.Close(fd);
      errno = err;
      return -1;
    }
    if (!S_ISREG(held.st_mode)) {
      ops.Close(fd);
      return 0;
    }
    if (Uninterrupted([&] { return ops.StatName(name, &named); }) != 0) {
      const int err = errno;
      ops.Close(fd);
      if (err == ENOENT) return 0;
      errno = err;
      return -1;
    }
    if (SameFile(held, named)) {
      fd_ = fd;
      return 0;
    }
    ops.Close(fd);
  }
  errno = EWOULDBLOCK;
  return -1;
}

int NameLock::Detach() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

void NameLock::Release() {
  if (fd_ >= 0) TheFileOps().Close(fd_);
  fd_ = -1;
}

}  // namespace oq::platform
