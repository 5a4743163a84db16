// The record files over the installed file calls (file_ops.h).
#include "platform/files/record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/files/file_ops.h"
#include "platform/files/temporary_files.h"
#include "platform/files/writers_lock.h"

namespace oq::platform {

namespace {

constexpr int kOpenFlags = kNoFollowOpenFlags;

// A new file under `name`, or -1 with errno. The entry goes first, so that the
// create can insist on making the file: a link planted under the name is
// removed, not written through.
int CreateNew(FileOps& ops, const std::string& name) {
  if (Uninterrupted([&] { return ops.Delete(name); }) != 0 && errno != ENOENT) return -1;
  return Uninterrupted([&] { return ops.Open(name, O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0666); });
}

// The error number for errno as the failed call left it, and errno itself
// for a message that says why.
[[noreturn]] void RaiseForErrno(int fallback, IoSite site) {
  const int err = errno;
  RaiseIoError(IoCodeFromErrno(err, fallback), site, err);
}

// The errors that say "you may not write here" rather than "something broke".
bool IsRefusal(int err) { return err == EACCES || err == EPERM || err == EROFS; }

}  // namespace

std::string WriteFailureReason(int err) {
  if (IsRefusal(err)) return "this file may not be written";
  if (err == ENOSPC || err == EDQUOT || err == EFBIG) return "there is no room on the disk";
  if (err == EMFILE || err == ENFILE) return "too many files are open";
  if (err == EWOULDBLOCK) return "another program is writing this file";
  return "the disk reported an error";
}

RecordFile::~RecordFile() { Close(); }

RecordFile::Version RecordFile::VersionOf(const struct stat& st) {
  Version v;
  v.known = true;
  v.device = st.st_dev;
  v.inode = st.st_ino;
  v.size = st.st_size;
  v.modified = st.st_mtim;
  return v;
}

bool RecordFile::SameVersion(const struct stat& st, const Version& v) {
  return v.known && st.st_dev == v.device && st.st_ino == v.inode && st.st_size == v.size &&
         st.st_mtim.tv_sec == v.modified.tv_sec && st.st_mtim.tv_nsec == v.modified.tv_nsec;
}

void RecordFile::Reset(IoSite site, Access access) {
  Close();
  RefuseOtherFolders(name_, site);
  name_ = ResolveExistingName(name_);
  FileOps& ops = TheFileOps();
  int fd = Uninterrupted(
      [&] { return ops.Open(name_, (access == Access::kRead ? O_RDONLY : O_RDWR) | kOpenFlags, 0); });
  // Only a name that is not there is "file not found"; a disk that fails to
  // open what is there is a read error.
  if (fd < 0) RaiseForErrno(kDiskReadError, site);
  struct stat st;
  if (Uninterrupted([&] { return ops.Stat(fd, &st); }) != 0) {
    const int err = errno;
    ops.Close(fd);
    RaiseIoError(kDiskReadError, site, err);
  }
  if (!S_ISREG(st.st_mode)) {
    ops.Close(fd);
    RaiseIoError(kAccessDenied, site);
  }
  fd_ = fd;
  position_ = 0;
  opened_ = VersionOf(st);
}

void RecordFile::Rewrite(IoSite site) {
  Close();
  RefuseOtherFolders(name_, site);
  name_ = ResolveExistingName(name_);
  int fd = CreateNew(TheFileOps(), name_);
  if (fd < 0) RaiseForErrno(kDiskWriteError, site);
  fd_ = fd;
  position_ = 0;
}

void RecordFile::Close() {
  if (isPending_) Abandon();
  if (fd_ >= 0) {
    TheFileOps().Close(fd_);
    fd_ = -1;
  }
  opened_ = Version{};
}

void RecordFile::Abandon() {
  FileOps& ops = TheFileOps();
  const int err = errno;
  if (fd_ >= 0) ops.Close(fd_);
  fd_ = -1;
  Uninterrupted([&] { return ops.Delete(name_); });
  if (pending_.lockFd >= 0) ops.Close(pending_.lockFd);
  name_ = pending_.target;
  pending_ = Pending{};
  isPending_ = false;
  errno = err;
}

void RecordFile::Seek(long record, IoSite site) {
  if (fd_ < 0 || record < 0) RaiseIoError(kDiskReadError, site);
  position_ = record;
}

long RecordFile::Size(IoSite site) {
  if (fd_ < 0) RaiseIoError(kDiskReadError, site);
  struct stat st;
  if (Uninterrupted([&] { return TheFileOps().Stat(fd_, &st); }) != 0) RaiseIoError(kDiskReadError, site, errno);
  if (recordSize_ == 0) return 0;
  return static_cast<long>(st.st_size / static_cast<off_t>(recordSize_));
}

namespace {

// Each read and write moves the file's offset, so a record starts with a
// seek to it.
bool SeekRecord(FileOps& ops, int fd, long position, std::size_t size) {
  const off_t offset = static_cast<off_t>(position) * static_cast<off_t>(size);
  return Uninterrupted([&] { return ops.Seek(fd, offset); }) == offset;
}

// `size` bytes in as many reads as the system needs; a record cut short is
// EIO.
bool ReadAll(FileOps& ops, int fd, uint8_t* bytes, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ops.Read(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Every byte of `from` into the new file `to`, with `record` over the bytes
// at `recordAt`. A file of any length is copied in pieces. False, with errno,
// when a read or a write failed.
bool CopyWithRecord(FileOps& ops, int from, int to, off_t recordAt, const uint8_t* record, std::size_t size) {
  if (Uninterrupted([&] { return ops.Seek(from, 0); }) != 0) return false;
  std::vector<uint8_t> buffer(64 * 1024);
  for (off_t offset = 0;;) {
    ssize_t n = ops.Read(from, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    const off_t low = std::max(offset, recordAt);
    const off_t high = std::min<off_t>(offset + n, recordAt + static_cast<off_t>(size));
    if (low < high)
      std::memcpy(buffer.data() + (low - offset), record + (low - recordAt), static_cast<std::size_t>(high - low));
    if (!WriteAll(ops, to, buffer.data(), static_cast<std::size_t>(n))) return false;
    offset += n;
  }
}

}  // namespace

void RecordFile::Read(uint8_t* record, IoSite site) {
  if (fd_ < 0) RaiseIoError(kDiskReadError, site);
  FileOps& ops = TheFileOps();
  if (!SeekRecord(ops, fd_, position_, recordSize_) || !ReadAll(ops, fd_, record, recordSize_)) RaiseIoError(kDiskReadError, site, errno);
  ++position_;
}

void RecordFile::Write(const uint8_t* record, IoSite site) {
  if (fd_ < 0) RaiseIoError(kDiskWriteError, site);
  FileOps& ops = TheFileOps();
  if (!SeekRecord(ops, fd_, position_, recordSize_) || !WriteAll(ops, fd_, record, recordSize_)) RaiseIoError(kDiskWriteError, site, errno);
  ++position_;
}

void RecordFile::Sync(IoSite site) {
  if (fd_ < 0) RaiseIoError(kDiskWriteError, site);
  if (Uninterrupted([&] { return TheFileOps().Flush(fd_); }) != 0) RaiseIoError(kDiskWriteError, site, errno);
}

ReplaceResult RecordFile::ReplaceRecord(long n, const uint8_t* record, IoSite site) {
  if (fd_ < 0 || !opened_.known || isPending_) RaiseIoError(kDiskWriteError, site);
  FileOps& ops = TheFileOps();
  const auto failed = [](int err) { return ReplaceResult{Replacement::kFailed, err}; };
  const ReplaceResult notTheFileOpened{Replacement::kNotTheFileOpened, 0};

  // Another writer of ours that is saving this file now goes first; this
  // save then finds the file changed.
  if (LockForWriting(ops, fd_, TheWaitClock()) != 0) return failed(errno);
  struct Unlock {
    FileOps& ops;
    int fd;
    ~Unlock() { ops.Lock(fd, LOCK_UN); }
  } unlock{ops, fd_};

  // Whatever now stands under the name is someone else's unless it is the
  // very file opened, unchanged since: a rebuild renames a new file over it,
  // a copy writes over it in place.
  struct stat onDisk;
  if (Uninterrupted([&] { return ops.StatName(name_, &onDisk); }) != 0)
    return errno == ENOENT || errno == ENOTDIR ? notTheFileOpened : failed(errno);
  if (!S_ISREG(onDisk.st_mode) || !SameVersion(onDisk, opened_)) return notTheFileOpened;
  if (n < 0 || recordSize_ == 0 || n >= onDisk.st_size / static_cast<off_t>(recordSize_))
    RaiseIoError(kDiskWriteError, site);
  // The new file takes the old one's place rather than writing into it, so
  // only the old file's own permissions can say whether it may be written.
  int probe = Uninterrupted([&] { return ops.Open(name_, O_WRONLY | kOpenFlags, 0); });
  if (probe < 0) {
    if (errno == ENOENT || errno == ELOOP || errno == EISDIR || errno == ENXIO) return notTheFileOpened;
    return failed(errno);
  }
  ops.Close(probe);

  RemoveLeftTemporaries(ops, name_);
  std::string temp;
  int out = CreateTemporaryBeside(ops, name_, temp);
  if (out < 0) return failed(errno);
  auto drop = [&] {
    const int err = errno;
    ops.Close(out);
    Uninterrupted([&] { return ops.Delete(temp); });
    errno = err;
  };
  const off_t recordAt = static_cast<off_t>(n) * static_cast<off_t>(recordSize_);
  struct stat made;
  if (!CopyWithRecord(ops, fd_, out, recordAt, record, recordSize_) ||
      Uninterrupted([&] { return ops.Chmod(out, onDisk.st_mode & 0777); }) != 0 ||
      Uninterrupted([&] { return ops.Flush(out); }) != 0 ||
      Uninterrupted([&] { return ops.Stat(out, &made); }) != 0) {
    drop();
    return failed(errno);
  }

  // One step swaps the new file in and the old one out, and what came out
  // tells whether anything slipped in since the look above. Where the file
  // system cannot swap, the look is made once more just before the rename.
  if (Uninterrupted([&] { return ops.Exchange(temp, name_); }) != 0) {
    const int err = errno;
    if (err != EINVAL && err != ENOSYS && err != EOPNOTSUPP) {
      drop();
      return err == ENOENT ? notTheFileOpened : failed(err);
    }
    if (Uninterrupted([&] { return ops.StatName(name_, &onDisk); }) != 0 || !SameVersion(onDisk, opened_)) {
      drop();
      return notTheFileOpened;
    }
    if (Uninterrupted([&] { return ops.Rename(temp, name_); }) != 0) {
      drop();
      return failed(errno);
    }
  } else {
    struct stat cameOut;
    const bool seen = Uninterrupted([&] { return ops.StatName(temp, &cameOut); }) == 0;
    const int lookError = errno;
    if (!seen || !S_ISREG(cameOut.st_mode) || !SameVersion(cameOut, opened_)) {
      // Someone else's file came out, or what came out cannot be told: it
      // goes back under its name, and ours is dropped. Should the swap back
      // fail, a rename puts it back over ours; should that fail too, it is
      // not removed with ours.
      if (Uninterrupted([&] { return ops.Exchange(temp, name_); }) == 0 ||
          Uninterrupted([&] { return ops.Rename(temp, name_); }) == 0) {
        drop();
        return seen ? notTheFileOpened : failed(lookError);
      }
      const int err = errno;
      ops.Close(out);
      return failed(err);
    }
    // The old file, under the temporary's name now.
    Uninterrupted([&] { return ops.Delete(temp); });
  }

  // The name holds the new file now; the handle follows it. Closing the old
  // file lets go of the writers' lock, and the new one is let go when this
  // returns: a writer waiting for the old file now finds it replaced.
  unlock.fd = out;
  ops.Close(fd_);
  fd_ = out;
  position_ = n + 1;
  opened_ = VersionOf(made);
  const int flush = FlushCurrentDirectory(ops);
  if (flush != 0) return ReplaceResult{Replacement::kDoneNotDurable, flush};
  return ReplaceResult{Replacement::kDone, 0};
}

void RecordFile::RewriteBeside(const std::string& target, IoSite site) {
  Close();
  RefuseOtherFolders(target, site);
  FileOps& ops = TheFileOps();
  const std::string existing = ResolveExistingName(target);
  NameLock lock;
  if (lock.Take(ops, existing, TheWaitClock()) != 0) RaiseForErrno(kDiskWriteError, site);
  RemoveLeftTemporaries(ops, existing);
  std::string temp;
  int fd = CreateTemporaryBeside(ops, existing, temp);
  if (fd < 0) RaiseForErrno(kDiskWriteError, site);
  fd_ = fd;
  position_ = 0;
  name_ = temp;
  pending_.target = existing;
  pending_.lockFd = lock.Detach();
  isPending_ = true;
}

int RecordFile::PutInPlace(IoSite site) {
  if (!isPending_ || fd_ < 0) RaiseIoError(kDiskWriteError, site);
  FileOps& ops = TheFileOps();
  if (Uninterrupted([&] { return ops.Flush(fd_); }) != 0 ||
      Uninterrupted([&] { return ops.Rename(name_, pending_.target); }) != 0) {
    const int err = errno;
    Close();
    RaiseIoError(IoCodeFromErrno(err, kDiskWriteError), site, err);
  }
  ops.Lock(fd_, LOCK_UN);
  if (pending_.lockFd >= 0) ops.Close(pending_.lockFd);
  name_ = pending_.target;
  pending_ = Pending{};
  isPending_ = false;
  return FlushCurrentDirectory(ops);
}

void EraseFile(const std::string& name, IoSite site) {
  RefuseOtherFolders(name, site);
  std::string existing = ResolveExistingName(name);
  if (Uninterrupted([&] { return TheFileOps().Delete(existing); }) != 0)
    RaiseForErrno(kDiskWriteError, site);
}

int RenameFile(const std::string& from, const std::string& to, IoSite site) {
  RefuseOtherFolders(from, site);
  RefuseOtherFolders(to, site);
  std::string existing = ResolveExistingName(from);
  const std::string target = ResolveExistingName(to);
  if (Uninterrupted([&] { return TheFileOps().Rename(existing, target); }) != 0)
    RaiseForErrno(kDiskWriteError, site);
  return FlushCurrentDirectory(TheFileOps());
}

}  // namespace oq::platform
