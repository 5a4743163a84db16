// The writers' lock: how two writers of ours keep out of each other's way.
// A writer takes an exclusive flock() on the file it replaces before it
// makes its temporary and keeps it until the new file is in place, so two
// writers of ours never work on one file at once; the second finds the file
// changed when it gets the lock. All of it over the installed file calls.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files/file_ops.h"

namespace oq::platform {

// The clock a writer waits on while another holds the lock. Not the
// console's: a file operation never paints the screen nor takes keys in, and
// a test's wait costs no real time when it installs a clock of its own.
class WaitClock {
 public:
  virtual ~WaitClock() = default;
  virtual int64_t NowMs() = 0;
  virtual void Sleep(int ms) = 0;
};

// The steady clock and a real sleep.
WaitClock& SystemWaitClock();
// The installed clock; SystemWaitClock() until something else is installed.
// Installing nullptr puts the real one back. The installer owns the object.
WaitClock& TheWaitClock();
void InstallWaitClock(WaitClock* clock);

// An exclusive lock on the open file, waiting on `clock` up to a few seconds
// for a writer who holds it. 0, or -1 with errno: EWOULDBLOCK when the wait
// ran out. A file system that cannot lock counts as locked: the other checks
// of a save still hold there.
int LockForWriting(FileOps& ops, int fd, WaitClock& clock);

// The writers' lock on the file a name holds: opened, locked, and found still
// under the name afterwards (a writer before us may have replaced it
// meanwhile, and a lock on the file it replaced would keep no one out). An
// empty lock when the name holds no regular file: there is nothing to
// overwrite. Not copyable; lets go when destroyed.
class NameLock {
 public:
  NameLock() = default;
  ~NameLock() { Release(); }
  NameLock(const NameLock&) = delete;
  NameLock& operator=(const NameLock&) = delete;

  // 0, or -1 with errno.
  int Take(FileOps& ops, const std::string& name, WaitClock& clock);
  void Release();

 private:
  FileOps* ops_ = nullptr;
  int fd_ = -1;
};

}  // namespace oq::platform
