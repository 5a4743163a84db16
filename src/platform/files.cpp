// The record files over the installed file calls (file_ops.h), and the
// directory search.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/file_ops.h"

namespace oq::platform {

namespace {

// Links are never followed, and opening a FIFO must not wait for its other
// end: whatever an open finds that is not a regular file is refused.
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// The current directory is the only place the program reads or writes; DOS
// gives "path not found" for a name in a directory that is not there.
void RefuseOtherPlaces(const std::string& name, IoSite site) {
  if (name.find('/') != std::string::npos) RaiseIoError(kPathNotFound, site);
}

// A new file under `name`, or -1 with errno. The entry goes first, so that the
// create can insist on making the file: a link planted under the name is
// removed, not written through.
int CreateNew(FileOps& ops, const std::string& name) {
  if (ops.Delete(name) != 0 && errno != ENOENT) return -1;
  return ops.Open(name, O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0666);
}

// The errors that say "you may not write here" rather than "something broke".
bool IsRefusal(int err) { return err == EACCES || err == EPERM || err == EROFS; }

}  // namespace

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
  RefuseOtherPlaces(name_, site);
  name_ = ResolveExistingName(name_);
  FileOps& ops = TheFileOps();
  int fd = ops.Open(name_, (access == Access::kRead ? O_RDONLY : O_RDWR) | kOpenFlags, 0);
  if (fd < 0) RaiseIoError(IoCodeFromErrno(errno, kFileNotFound), site);
  struct stat st;
  if (ops.Stat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ops.Close(fd);
    RaiseIoError(kAccessDenied, site);
  }
  fd_ = fd;
  position_ = 0;
  opened_ = VersionOf(st);
}

void RecordFile::Rewrite(IoSite site) {
  Close();
  RefuseOtherPlaces(name_, site);
  name_ = ResolveExistingName(name_);
  int fd = CreateNew(TheFileOps(), name_);
  if (fd < 0) RaiseIoError(IoCodeFromErrno(errno, kAccessDenied), site);
  fd_ = fd;
  position_ = 0;
}

void RecordFile::Close() {
  if (fd_ >= 0) {
    TheFileOps().Close(fd_);
    fd_ = -1;
  }
  opened_ = Version{};
}

void RecordFile::Seek(long record, IoSite site) {
  if (fd_ < 0 || record < 0) RaiseIoError(kDiskReadError, site);
  position_ = record;
}

long RecordFile::Size(IoSite site) {
  if (fd_ < 0) RaiseIoError(kDiskReadError, site);
  struct stat st;
  if (TheFileOps().Stat(fd_, &st) != 0) RaiseIoError(kDiskReadError, site);
  if (recordSize_ == 0) return 0;
  return static_cast<long>(st.st_size / static_cast<off_t>(recordSize_));
}

namespace {

// `size` bytes by as many calls as the system needs; `transfer(done, left)`
// moves the next part.
template <typename Transfer>
bool TransferAll(std::size_t size, Transfer&& transfer) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = transfer(done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The record at `position` in full. Each call moves the file's offset, so
// the record starts with a seek.
template <typename Transfer>
bool TransferRecord(int fd, long position, std::size_t size, Transfer&& transfer) {
  off_t offset = static_cast<off_t>(position) * static_cast<off_t>(size);
  if (TheFileOps().Seek(fd, offset) != offset) return false;
  return TransferAll(size, transfer);
}

bool WriteAll(FileOps& ops, int fd, const uint8_t* bytes, std::size_t size) {
  return TransferAll(size, [&](std::size_t done, std::size_t left) { return ops.Write(fd, bytes + done, left); });
}

enum class CopyFault { kNone, kRead, kWrite };

// Every byte of `from` into the new file `to`, with `record` over the bytes
// at `recordAt`. A file of any length is copied in pieces.
CopyFault CopyWithRecord(FileOps& ops, int from, int to, off_t recordAt, const uint8_t* record, std::size_t size) {
  if (ops.Seek(from, 0) != 0) return CopyFault::kRead;
  std::vector<uint8_t> buffer(64 * 1024);
  for (off_t offset = 0;;) {
    ssize_t n = ops.Read(from, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return CopyFault::kRead;
    if (n == 0) return CopyFault::kNone;
    const off_t low = std::max(offset, recordAt);
    const off_t high = std::min<off_t>(offset + n, recordAt + static_cast<off_t>(size));
    if (low < high)
      std::memcpy(buffer.data() + (low - offset), record + (low - recordAt), static_cast<std::size_t>(high - low));
    if (!WriteAll(ops, to, buffer.data(), static_cast<std::size_t>(n))) return CopyFault::kWrite;
    offset += n;
  }
}

}  // namespace

void RecordFile::Read(uint8_t* record, IoSite site) {
  if (fd_ < 0) RaiseIoError(kDiskReadError, site);
  bool whole = TransferRecord(fd_, position_, recordSize_, [&](std::size_t done, std::size_t left) {
    return TheFileOps().Read(fd_, record + done, left);
  });
  if (!whole) RaiseIoError(kDiskReadError, site);
  ++position_;
}

void RecordFile::Write(const uint8_t* record, IoSite site) {
  if (fd_ < 0) RaiseIoError(kDiskWriteError, site);
  bool whole = TransferRecord(fd_, position_, recordSize_, [&](std::size_t done, std::size_t left) {
    return TheFileOps().Write(fd_, record + done, left);
  });
  if (!whole) RaiseIoError(kDiskWriteError, site);
  ++position_;
}

void RecordFile::Sync(IoSite site) {
  if (fd_ < 0 || TheFileOps().Flush(fd_) != 0) RaiseIoError(kDiskWriteError, site);
}

Replacement RecordFile::ReplaceRecord(long n, const uint8_t* record, const std::string& tempName, IoSite site) {
  RefuseOtherPlaces(tempName, site);
  FileOps& ops = TheFileOps();
  struct stat own;
  if (fd_ < 0 || !opened_.known || ops.Stat(fd_, &own) != 0) RaiseIoError(kDiskWriteError, site);
  if (n < 0 || recordSize_ == 0 || n >= own.st_size / static_cast<off_t>(recordSize_))
    RaiseIoError(kDiskWriteError, site);

  // Whatever now stands under the name is someone else's unless it is the
  // very file opened, unchanged since: a rebuild renames a new file over it,
  // a copy writes over it in place.
  struct stat onDisk;
  if (::lstat(name_.c_str(), &onDisk) != 0 || !S_ISREG(onDisk.st_mode) || !SameVersion(onDisk, opened_))
    return Replacement::kNotTheFileOpened;
  // The new file takes the old one's place rather than writing into it, so
  // only the old file's own permissions can say whether it may be written.
  int probe = ops.Open(name_, O_WRONLY | kOpenFlags, 0);
  if (probe < 0) {
    if (IsRefusal(errno)) return Replacement::kNotWritable;
    if (errno == ENOENT || errno == ELOOP || errno == EISDIR || errno == ENXIO) return Replacement::kNotTheFileOpened;
    RaiseIoError(IoCodeFromErrno(errno, kAccessDenied), site);
  }
  ops.Close(probe);

  const std::string temp = ResolveExistingName(tempName);
  int out = CreateNew(ops, temp);
  if (out < 0) {
    if (IsRefusal(errno)) return Replacement::kNotWritable;
    RaiseIoError(IoCodeFromErrno(errno, kAccessDenied), site);
  }
  auto discard = [&] {
    const int err = errno;
    ops.Close(out);
    ops.Delete(temp);
    errno = err;
  };
  const off_t recordAt = static_cast<off_t>(n) * static_cast<off_t>(recordSize_);
  const CopyFault copy = CopyWithRecord(ops, fd_, out, recordAt, record, recordSize_);
  struct stat made;
  if (copy != CopyFault::kNone || ops.Chmod(out, own.st_mode & 0777) != 0 || ops.Flush(out) != 0 ||
      ops.Stat(out, &made) != 0) {
    discard();
    RaiseIoError(copy == CopyFault::kRead ? kDiskReadError : kDiskWriteError, site);
  }
  if (ops.Rename(temp, name_) != 0) {
    discard();
    // A folder may let files be made in it but not let this one be replaced
    // (the sticky bit of a shared folder, for a file of another user's).
    if (IsRefusal(errno)) return Replacement::kNotWritable;
    RaiseIoError(IoCodeFromErrno(errno, kAccessDenied), site);
  }

  // The name holds the new file now; the handle follows it.
  ops.Close(fd_);
  fd_ = out;
  position_ = n + 1;
  opened_ = VersionOf(made);
  FlushDirectory(site);
  return Replacement::kDone;
}

void EraseFile(const std::string& name, IoSite site) {
  RefuseOtherPlaces(name, site);
  std::string existing = ResolveExistingName(name);
  if (TheFileOps().Delete(existing) != 0) RaiseIoError(IoCodeFromErrno(errno, kAccessDenied), site);
}

void RenameFile(const std::string& from, const std::string& to, IoSite site) {
  RefuseOtherPlaces(from, site);
  RefuseOtherPlaces(to, site);
  std::string existing = ResolveExistingName(from);
  if (TheFileOps().Rename(existing, ResolveExistingName(to)) != 0)
    RaiseIoError(IoCodeFromErrno(errno, kAccessDenied), site);
  FlushDirectory(site);
}

void FlushDirectory(IoSite site) {
  FileOps& ops = TheFileOps();
  int fd = ops.Open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) RaiseIoError(kDiskWriteError, site);
  // A file system that cannot flush a directory (EINVAL) keeps its entries
  // as it keeps them; there is nothing more to ask of it.
  const bool flushed = ops.Flush(fd) == 0 || errno == EINVAL;
  ops.Close(fd);
  if (!flushed) RaiseIoError(kDiskWriteError, site);
}

namespace {

bool MatchFrom(const char* p, const char* n) {
  for (; *p; ++p, ++n) {
    if (*p == '*') {
      for (const char* rest = n;; ++rest) {
        if (MatchFrom(p + 1, rest)) return true;
        if (!*rest) return false;
      }
    }
    if (!*n) return false;
    if (*p != '?' && std::toupper(static_cast<unsigned char>(*p)) !=
                         std::toupper(static_cast<unsigned char>(*n)))
      return false;
  }
  return *n == 0;
}

template <typename F>
void ForEachEntry(F&& f) {
  DIR* dir = ::opendir(".");
  if (!dir) return;
  while (struct dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (!f(name)) break;
  }
  ::closedir(dir);
}

}  // namespace

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  return MatchFrom(pattern.c_str(), name.c_str());
}

namespace {

// What the file lists offer: a regular file itself, not a link to one, and
// no hidden name.
bool IsOrdinaryFile(const std::string& name) {
  struct stat st;
  return name[0] != '.' && ::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool AnyOrdinaryFileMatches(const std::string& wildcard) {
  bool found = false;
  ForEachEntry([&](const std::string& name) {
    found = WildcardMatch(wildcard, name) && IsOrdinaryFile(name);
    return !found;
  });
  return found;
}

std::vector<std::string> FindOrdinaryFiles(const std::string& wildcard) {
  std::vector<std::string> out;
  ForEachEntry([&](const std::string& name) {
    if (WildcardMatch(wildcard, name) && IsOrdinaryFile(name)) out.push_back(name);
    return true;
  });
  return out;
}

bool FileExistsExactly(const std::string& name) {
  struct stat st;
  return ::lstat(name.c_str(), &st) == 0;
}

std::string ResolveExistingName(const std::string& name) {
  if (name.empty() || FileExistsExactly(name) || name.find('/') != std::string::npos ||
      name.find_first_of("*?") != std::string::npos)
    return name;
  // Of several spellings, the same one every time, whatever order the
  // directory lists them in.
  std::string found;
  ForEachEntry([&](const std::string& entry) {
    if (entry.size() == name.size() && WildcardMatch(name, entry) && (found.empty() || entry < found))
      found = entry;
    return true;
  });
  return found.empty() ? name : found;
}

bool FileExistsAnyCase(const std::string& name) { return FileExistsExactly(ResolveExistingName(name)); }

}  // namespace oq::platform
