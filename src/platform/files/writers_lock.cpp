// The writers' lock and the wait for it.
#include "platform/files/writers_lock.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>

#include <cerrno>
#include <chrono>
#include <cstdint>

namespace oq::platform {

namespace {

// A save takes milliseconds and a build of 200 acrostics well under a
// second; a writer that holds a file for longer than this is stuck, and the
// one waiting says so rather than waiting with it.
constexpr int kLockWaitMs = 5000;
constexpr int kLockPollMs = 20;

class SystemClock : public WaitClock {
 public:
  int64_t NowMs() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
  void Sleep(int ms) override {
    timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
  }
};

WaitClock* installed = nullptr;

bool LockingUnsupported(int err) { return err == ENOLCK || err == EINVAL || err == EOPNOTSUPP || err == EBADF; }

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

WaitClock& SystemWaitClock() {
  // Never destroyed, like the real file calls: a writer may run while
  // statics are torn down.
  static SystemClock& clock = *new SystemClock;
  return clock;
}

WaitClock& TheWaitClock() { return installed ? *installed : SystemWaitClock(); }

void InstallWaitClock(WaitClock* clock) { installed = clock; }

int LockForWriting(FileOps& ops, int fd, WaitClock& clock) {
  const int64_t start = clock.NowMs();
  for (;;) {
    if (Uninterrupted([&] { return ops.Lock(fd, LOCK_EX | LOCK_NB); }) == 0) return 0;
    if (LockingUnsupported(errno)) return 0;
    if (errno != EWOULDBLOCK) return -1;
    if (clock.NowMs() - start >= kLockWaitMs) {
      errno = EWOULDBLOCK;
      return -1;
    }
    clock.Sleep(kLockPollMs);
  }
}

int NameLock::Take(FileOps& ops, const std::string& name, WaitClock& clock) {
  Release();
  ops_ = &ops;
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
    if (Uninterrupted([&] { return ops.Stat(fd, &held); }) != 0 || LockForWriting(ops, fd, clock) != 0) {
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

void NameLock::Release() {
  if (fd_ >= 0) ops_->Close(fd_);
  fd_ = -1;
}

}  // namespace oq::platform
