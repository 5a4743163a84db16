// The record files over the installed file calls (file_ops.h), and the
// directory search.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <cstdio>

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

}  // namespace

RecordFile::~RecordFile() { Close(); }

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
}

void RecordFile::Rewrite(IoSite site) {
  Close();
  RefuseOtherPlaces(name_, site);
  name_ = ResolveExistingName(name_);
  FileOps& ops = TheFileOps();
  // The entry goes first, so that the create below can insist on making a
  // new file: a link planted under the name is removed, not written through.
  if (ops.Delete(name_) != 0 && errno != ENOENT) RaiseIoError(IoCodeFromErrno(errno, kAccessDenied), site);
  int fd = ops.Open(name_, O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0666);
  if (fd < 0) RaiseIoError(IoCodeFromErrno(errno, kAccessDenied), site);
  fd_ = fd;
  position_ = 0;
}

void RecordFile::Close() {
  if (fd_ >= 0) {
    TheFileOps().Close(fd_);
    fd_ = -1;
  }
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

// The record at `position` in full, by as many calls as the system needs.
// Each call moves the file's offset, so the record starts with a seek.
template <typename Transfer>
bool TransferRecord(int fd, long position, std::size_t size, Transfer&& transfer) {
  FileOps& ops = TheFileOps();
  off_t offset = static_cast<off_t>(position) * static_cast<off_t>(size);
  if (ops.Seek(fd, offset) != offset) return false;
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = transfer(ops, done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void RecordFile::Read(uint8_t* record, IoSite site) {
  if (fd_ < 0) RaiseIoError(kDiskReadError, site);
  bool whole = TransferRecord(fd_, position_, recordSize_, [&](FileOps& ops, std::size_t done, std::size_t left) {
    return ops.Read(fd_, record + done, left);
  });
  if (!whole) RaiseIoError(kDiskReadError, site);
  ++position_;
}

void RecordFile::Write(const uint8_t* record, IoSite site) {
  if (fd_ < 0) RaiseIoError(kDiskWriteError, site);
  bool whole = TransferRecord(fd_, position_, recordSize_, [&](FileOps& ops, std::size_t done, std::size_t left) {
    return ops.Write(fd_, record + done, left);
  });
  if (!whole) RaiseIoError(kDiskWriteError, site);
  ++position_;
}

void RecordFile::Sync(IoSite site) {
  if (fd_ < 0 || TheFileOps().Flush(fd_) != 0) RaiseIoError(kDiskWriteError, site);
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
