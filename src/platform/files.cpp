// POSIX implementation of the record files and the directory search.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <cstdio>

namespace oq::platform {

namespace {

// DOS tells a missing directory ("path not found") from a missing file in an
// existing one; POSIX says ENOENT for both.
int OpenErrorCode(const std::string& name, int err, int fallback) {
  if (err == ENOENT) {
    std::size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
      std::string dir = slash == 0 ? "/" : name.substr(0, slash);
      struct stat st;
      if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
    }
  }
  return IoCodeFromErrno(err, fallback);
}

}  // namespace

RecordFile::~RecordFile() { Close(); }

void RecordFile::Reset(IoSite site) {
  Close();
  name_ = ResolveExistingName(name_);
  int fd = ::open(name_.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) RaiseIoError(OpenErrorCode(name_, errno, kFileNotFound), site);
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    RaiseIoError(kAccessDenied, site);
  }
  fd_ = fd;
  position_ = 0;
}

void RecordFile::Rewrite(IoSite site) {
  Close();
  name_ = ResolveExistingName(name_);
  int fd = ::open(name_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) RaiseIoError(OpenErrorCode(name_, errno, kAccessDenied), site);
  fd_ = fd;
  position_ = 0;
}

void RecordFile::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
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
  if (::fstat(fd_, &st) != 0) RaiseIoError(kDiskReadError, site);
  if (recordSize_ == 0) return 0;
  return static_cast<long>(st.st_size / static_cast<off_t>(recordSize_));
}

void RecordFile::Read(uint8_t* record, IoSite site) {
  if (fd_ < 0) RaiseIoError(kDiskReadError, site);
  std::size_t done = 0;
  off_t offset = static_cast<off_t>(position_) * static_cast<off_t>(recordSize_);
  while (done < recordSize_) {
    ssize_t n = ::pread(fd_, record + done, recordSize_ - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) RaiseIoError(kDiskReadError, site);
    done += static_cast<std::size_t>(n);
  }
  ++position_;
}

void RecordFile::Write(const uint8_t* record, IoSite site) {
  if (fd_ < 0) RaiseIoError(kDiskWriteError, site);
  std::size_t done = 0;
  off_t offset = static_cast<off_t>(position_) * static_cast<off_t>(recordSize_);
  while (done < recordSize_) {
    ssize_t n = ::pwrite(fd_, record + done, recordSize_ - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) RaiseIoError(kDiskWriteError, site);
    done += static_cast<std::size_t>(n);
  }
  ++position_;
}

void RecordFile::Sync(IoSite site) {
  if (fd_ < 0 || ::fsync(fd_) != 0) RaiseIoError(kDiskWriteError, site);
}

void EraseFile(const std::string& name, IoSite site) {
  std::string existing = ResolveExistingName(name);
  if (::unlink(existing.c_str()) != 0) RaiseIoError(OpenErrorCode(existing, errno, kAccessDenied), site);
}

void RenameFile(const std::string& from, const std::string& to, IoSite site) {
  std::string existing = ResolveExistingName(from);
  if (::rename(existing.c_str(), ResolveExistingName(to).c_str()) != 0)
    RaiseIoError(OpenErrorCode(existing, errno, kAccessDenied), site);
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

bool AnyEntryMatches(const std::string& wildcard) {
  bool found = false;
  ForEachEntry([&](const std::string& name) {
    found = WildcardMatch(wildcard, name);
    return !found;
  });
  return found;
}

std::vector<std::string> FindOrdinaryFiles(const std::string& wildcard) {
  std::vector<std::string> out;
  ForEachEntry([&](const std::string& name) {
    if (name[0] == '.' || !WildcardMatch(wildcard, name)) return true;
    struct stat st;
    if (::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) out.push_back(name);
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
