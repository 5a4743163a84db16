// The whole-file writer over the installed file calls.
#include "platform/files/atomic_write.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

#include "platform/files/temporary_files.h"

namespace oq::platform {

FileIdentity FileIdentity::Of(const struct stat& st) {
  FileIdentity id;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.size = st.st_size;
  id.modified = st.st_mtim;
  return id;
}

bool FileIdentity::Matches(const struct stat& st) const {
  return st.st_dev == device && st.st_ino == inode && st.st_size == size && st.st_mtim.tv_sec == modified.tv_sec &&
         st.st_mtim.tv_nsec == modified.tv_nsec;
}

namespace {

ReplaceResult Done() { return ReplaceResult{}; }

ReplaceResult NotTheFileOpened() {
  ReplaceResult r;
  r.outcome = Replacement::kNotTheFileOpened;
  return r;
}

ReplaceResult Failed(WriteStep step, int err) {
  ReplaceResult r;
  r.outcome = Replacement::kFailed;
  r.error = err;
  r.failedStep = step;
  return r;
}

// What a write holds until it ends: the writers' lock on the old file and the
// new file under its temporary name. However the write ends short of putting
// the new file in place, the new file goes and the locks are let go.
class Pending {
 public:
  explicit Pending(FileOps& ops) : ops_(ops) {}
  ~Pending() {
    const int err = errno;
    if (out >= 0) {
      // Closing it lets go of its lock.
      ops_.Close(out);
      if (removeOnFailure && !placed_) Uninterrupted([&] { return ops_.Delete(temp); });
    }
    ReleaseOldFile();
    errno = err;
  }
  Pending(const Pending&) = delete;
  Pending& operator=(const Pending&) = delete;

  void Placed() { placed_ = true; }
  // The lock on the old file: another writer may have its turn.
  void ReleaseOldFile() {
    if (lockedFd >= 0) Uninterrupted([&] { return ops_.Lock(lockedFd, LOCK_UN); });
    lockedFd = -1;
    nameLock.Release();
  }
  // Hands the new file's descriptor over to the caller, with its lock or
  // without.
  int Detach(bool keepLocked) {
    if (!keepLocked) Uninterrupted([&] { return ops_.Lock(out, LOCK_UN); });
    const int fd = out;
    out = -1;
    return fd;
  }

  // The caller's own descriptor of the file it opened, when the lock is on it.
  int lockedFd = -1;
  NameLock nameLock;
  int out = -1;
  std::string temp;
  // False when the temporary's name holds someone else's file.
  bool removeOnFailure = true;

 private:
  FileOps& ops_;
  bool placed_ = false;
};

// Whatever now stands under the name is someone else's unless it is the very
// file opened, unchanged since: a rebuild renames a new file over it, a copy
// writes over it in place. The new file takes the old one's place rather than
// writing into it, so only the old file's own permissions can say whether it
// may be written; its permission bits go into `mode`.
ReplaceResult LookAtOpenedFile(FileOps& ops, const std::string& target, const FileIdentity& opened, mode_t& mode) {
  struct stat onDisk;
  if (Uninterrupted([&] { return ops.StatName(target, &onDisk); }) != 0)
    return errno == ENOENT || errno == ENOTDIR ? NotTheFileOpened() : Failed(WriteStep::kPrepare, errno);
  if (!S_ISREG(onDisk.st_mode) || !opened.Matches(onDisk)) return NotTheFileOpened();
  const int probe = Uninterrupted([&] { return ops.Open(target, O_WRONLY | kNoFollowOpenFlags, 0); });
  if (probe < 0) {
    if (errno == ENOENT || errno == ELOOP || errno == EISDIR || errno == ENXIO) return NotTheFileOpened();
    return Failed(WriteStep::kPrepare, errno);
  }
  ops.Close(probe);
  mode = onDisk.st_mode & 0777;
  return Done();
}

// One step swaps the new file in and the old one out, and what came out tells
// whether anything slipped in since the look at it. Where the file system
// cannot swap, the look is made once more just before a rename.
ReplaceResult SwapIn(FileOps& ops, Pending& pending, const std::string& target, const FileIdentity& opened) {
  const std::string& temp = pending.temp;
  if (Uninterrupted([&] { return ops.Exchange(temp, target); }) != 0) {
    const int err = errno;
    if (err != EINVAL && err != ENOSYS && err != EOPNOTSUPP)
      return err == ENOENT ? NotTheFileOpened() : Failed(WriteStep::kPutInPlace, err);
    struct stat onDisk;
    if (Uninterrupted([&] { return ops.StatName(target, &onDisk); }) != 0 || !opened.Matches(onDisk))
      return NotTheFileOpened();
    if (Uninterrupted([&] { return ops.Rename(temp, target); }) != 0) return Failed(WriteStep::kPutInPlace, errno);
    pending.Placed();
    return Done();
  }
  struct stat cameOut;
  const bool seen = Uninterrupted([&] { return ops.StatName(temp, &cameOut); }) == 0;
  const int lookError = errno;
  if (!seen || !S_ISREG(cameOut.st_mode) || !opened.Matches(cameOut)) {
    // Someone else's file came out, or what came out cannot be told: it goes
    // back under its name, and ours is dropped. Should the swap back fail, a
    // rename puts it back over ours; should that fail too, it is not removed
    // with ours.
    if (Uninterrupted([&] { return ops.Exchange(temp, target); }) == 0 ||
        Uninterrupted([&] { return ops.Rename(temp, target); }) == 0)
      return seen ? NotTheFileOpened() : Failed(WriteStep::kPutInPlace, lookError);
    pending.removeOnFailure = false;
    return Failed(WriteStep::kPutInPlace, errno);
  }
  // The old file, under the temporary's name now. Should it stay, it is a
  // left-over like a killed writer's, which the next writer clears away.
  Uninterrupted([&] { return ops.Delete(temp); });
  pending.Placed();
  return Done();
}

ReplaceResult RenameIn(FileOps& ops, Pending& pending, const std::string& target, bool onlyIfAbsent) {
  const int placed = Uninterrupted(
      [&] { return onlyIfAbsent ? ops.RenameNew(pending.temp, target) : ops.Rename(pending.temp, target); });
  if (placed != 0) return onlyIfAbsent && errno == EEXIST ? NotTheFileOpened() : Failed(WriteStep::kPutInPlace, errno);
  pending.Placed();
  return Done();
}

// Whether the name holds anything, even a dangling link: 1, 0, or -1 with
// errno.
int NameTaken(FileOps& ops, const std::string& name) {
  struct stat st;
  if (Uninterrupted([&] { return ops.StatName(name, &st); }) == 0) return 1;
  return errno == ENOENT ? 0 : -1;
}

// The errors that say "you may not write here" rather than "something broke".
bool IsRefusal(int err) { return err == EACCES || err == EPERM || err == EROFS; }

}  // namespace

ReplaceResult WriteFileAtomically(const AtomicWrite& how, const FileContent& content) {
  FileOps& ops = TheFileOps();
  WaitClock& clock = how.clock ? *how.clock : TheWaitClock();
  const std::string& target = how.target;
  const OpenedFile* opened = how.replacing;
  Pending pending(ops);

  // Another writer of ours at work on this file goes first; this one then
  // finds the file it opened replaced, or replaces what that one put there.
  if (opened) {
    if (LockForWriting(ops, opened->fd, clock) != 0) return Failed(WriteStep::kPrepare, errno);
    pending.lockedFd = opened->fd;
  } else if (!how.lockHeld && !how.onlyIfAbsent && pending.nameLock.Take(ops, target, clock) != 0) {
    return Failed(WriteStep::kPrepare, errno);
  }
  mode_t mode = 0;
  if (opened) {
    const ReplaceResult look = LookAtOpenedFile(ops, target, opened->identity, mode);
    if (look.outcome != Replacement::kDone) return look;
  } else if (how.onlyIfAbsent) {
    // A name taken already needs no new file made to find it so.
    const int taken = NameTaken(ops, target);
    if (taken != 0) return taken > 0 ? NotTheFileOpened() : Failed(WriteStep::kPrepare, errno);
  }

  RemoveLeftTemporaries(ops, target);
  pending.out = CreateTemporaryBeside(ops, target, pending.temp);
  if (pending.out < 0) return Failed(WriteStep::kPrepare, errno);
  if (!content(ops, pending.out)) return Failed(WriteStep::kContent, errno);
  if (opened && Uninterrupted([&] { return ops.Chmod(pending.out, mode); }) != 0)
    return Failed(WriteStep::kContent, errno);
  struct stat made;
  if (Uninterrupted([&] { return ops.Flush(pending.out); }) != 0 ||
      Uninterrupted([&] { return ops.Stat(pending.out, &made); }) != 0)
    return Failed(WriteStep::kFlush, errno);

  const ReplaceResult placed =
      opened ? SwapIn(ops, pending, target, opened->identity) : RenameIn(ops, pending, target, how.onlyIfAbsent);
  if (placed.outcome != Replacement::kDone) return placed;

  // The name holds the new file now. A writer waiting for the old one finds
  // it replaced once it has the lock.
  pending.ReleaseOldFile();
  ReplaceResult result;
  result.written = FileIdentity::Of(made);
  const int flush = FlushFolderOf(ops, target);
  if (flush != 0) {
    result.outcome = Replacement::kDoneNotDurable;
    result.error = flush;
  }
  if (how.keepOpen) result.fd = pending.Detach(how.keepLocked);
  return result;
}

ReplaceResult WriteFileAtomically(const std::string& target, const std::string& bytes) {
  AtomicWrite how;
  how.target = target;
  return WriteFileAtomically(
      how, [&bytes](FileOps& ops, int fd) { return WriteAll(ops, fd, bytes.data(), bytes.size()); });
}

ReplaceResult RemoveFileIfUnchanged(const std::string& target, const FileIdentity& expected, WaitClock* clock) {
  FileOps& ops = TheFileOps();
  NameLock lock;
  if (lock.Take(ops, target, clock ? *clock : TheWaitClock()) != 0) return Failed(WriteStep::kPrepare, errno);
  struct stat onDisk;
  if (Uninterrupted([&] { return ops.StatName(target, &onDisk); }) != 0)
    return errno == ENOENT || errno == ENOTDIR ? NotTheFileOpened() : Failed(WriteStep::kPrepare, errno);
  if (!S_ISREG(onDisk.st_mode) || !expected.Matches(onDisk)) return NotTheFileOpened();
  if (Uninterrupted([&] { return ops.Delete(target); }) != 0) return Failed(WriteStep::kPutInPlace, errno);
  ReplaceResult result;
  const int flush = FlushFolderOf(ops, target);
  if (flush != 0) {
    result.outcome = Replacement::kDoneNotDurable;
    result.error = flush;
  }
  return result;
}

std::string WriteFailureReason(int err) {
  if (IsRefusal(err)) return "this file may not be written";
  if (err == ENOSPC || err == EDQUOT) return "there is no room on the disk";
  // Past the file-size limit (ulimit -f): the disk may have room to spare.
  if (err == EFBIG) return "the file would be too large";
  if (err == EMFILE || err == ENFILE) return "too many files are open";
  if (err == EWOULDBLOCK) return "another program is writing this file";
  return "the disk reported an error";
}

}  // namespace oq::platform
