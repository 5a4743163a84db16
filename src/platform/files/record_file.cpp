// The record files over the installed file calls (file_ops.h).
#include "platform/files/record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/files/file_ops.h"
#include "platform/files/temporary_files.h"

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

}  // namespace

RecordFile::~RecordFile() { Close(); }

int RecordFile::OpenExisting(Access access, struct stat& st, OpenFailure& failure) {
  failure = OpenFailure::kOpen;
  FileOps& ops = TheFileOps();
  int fd = Uninterrupted(
      [&] { return ops.Open(name_, (access == Access::kRead ? O_RDONLY : O_RDWR) | kOpenFlags, 0); });
  if (fd < 0) return -1;
  if (Uninterrupted([&] { return ops.Stat(fd, &st); }) != 0) {
    const int err = errno;
    ops.Close(fd);
    failure = OpenFailure::kLook;
    errno = err;
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    ops.Close(fd);
    failure = OpenFailure::kNotRegular;
    errno = EACCES;
    return -1;
  }
  return fd;
}

void RecordFile::Reset(IoSite site, Access access) {
  Close();
  RefuseOtherFolders(name_, site);
  name_ = ResolveExistingName(name_);
  struct stat st;
  OpenFailure failure;
  const int fd = OpenExisting(access, st, failure);
  if (fd < 0) {
    const int err = errno;
    if (failure == OpenFailure::kLook) RaiseIoError(kDiskReadError, site, err);
    if (failure == OpenFailure::kNotRegular) RaiseIoError(kAccessDenied, site);
    // Only a name that is not there is "file not found"; a disk that fails
    // to open what is there is a read error.
    RaiseIoError(IoCodeFromErrno(err, kDiskReadError), site, err);
  }
  fd_ = fd;
  position_ = 0;
  opened_ = FileIdentity::Of(st);
}

int RecordFile::Reopen(Access access) {
  if (name_.empty() || name_.find('/') != std::string::npos) return ENOENT;
  struct stat st;
  OpenFailure failure;
  const int fd = OpenExisting(access, st, failure);
  if (fd < 0) return errno;
  Close();
  fd_ = fd;
  position_ = 0;
  opened_ = FileIdentity::Of(st);
  return 0;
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
  if (fd_ >= 0) {
    // Closing lets go of a lock kept on it.
    TheFileOps().Close(fd_);
    fd_ = -1;
  }
  locked_ = false;
  opened_.reset();
}

void RecordFile::Unlock() {
  if (fd_ >= 0 && locked_) Uninterrupted([&] { return TheFileOps().Lock(fd_, LOCK_UN); });
  locked_ = false;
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
  if (!SeekRecord(ops, fd_, position_, recordSize_) || !ReadAll(ops, fd_, record, recordSize_))
    RaiseIoError(kDiskReadError, site, errno);
  ++position_;
}

void RecordFile::Write(const uint8_t* record, IoSite site) {
  if (fd_ < 0) RaiseIoError(kDiskWriteError, site);
  FileOps& ops = TheFileOps();
  if (!SeekRecord(ops, fd_, position_, recordSize_) || !WriteAll(ops, fd_, record, recordSize_))
    RaiseIoError(kDiskWriteError, site, errno);
  ++position_;
}

void RecordFile::Sync(IoSite site) {
  if (fd_ < 0) RaiseIoError(kDiskWriteError, site);
  if (Uninterrupted([&] { return TheFileOps().Flush(fd_); }) != 0) RaiseIoError(kDiskWriteError, site, errno);
}

ReplaceResult RecordFile::ReplaceRecord(long n, const uint8_t* record, IoSite site) {
  if (fd_ < 0 || !opened_ || n < 0 || recordSize_ == 0 || n >= opened_->size / static_cast<off_t>(recordSize_))
    RaiseIoError(kDiskWriteError, site);
  const off_t recordAt = static_cast<off_t>(n) * static_cast<off_t>(recordSize_);
  const int from = fd_;
  const ReplaceResult result = WriteAnew(
      [&](FileOps& ops, int out) { return CopyWithRecord(ops, from, out, recordAt, record, recordSize_); }, site);
  if (result.Saved()) position_ = n + 1;
  return result;
}

ReplaceResult RecordFile::WriteAnew(const FileContent& content, IoSite site, Over over, bool keepLocked) {
  const bool inPlaceOfOpened = over == Over::kFileOpened;
  if (inPlaceOfOpened && (fd_ < 0 || !opened_)) RaiseIoError(kDiskWriteError, site);
  OpenedFile file;
  AtomicWrite how;
  how.target = name_;
  if (inPlaceOfOpened) {
    file = OpenedFile{fd_, *opened_};
    how.replacing = &file;
  } else {
    how.onlyIfAbsent = true;
  }
  how.keepOpen = true;
  how.keepLocked = keepLocked;
  const ReplaceResult result = WriteFileAtomically(how, content);
  if (!result.Saved()) return result;
  // The handle follows the file to its new place.
  Close();
  fd_ = result.fd;
  position_ = 0;
  opened_ = result.written;
  locked_ = keepLocked;
  return result;
}

bool RecordFile::ReadAt(long n, uint8_t* record) {
  if (fd_ < 0 || n < 0) {
    errno = EBADF;
    return false;
  }
  FileOps& ops = TheFileOps();
  return SeekRecord(ops, fd_, n, recordSize_) && ReadAll(ops, fd_, record, recordSize_);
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
  return FlushFolderOf(TheFileOps(), target);
}

}  // namespace oq::platform
