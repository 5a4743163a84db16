// A decorator over the program's file calls for tests: it numbers every call
// from 1, logs it with the name of the file it concerns, fails the Nth call
// (or every call a rule picks) with a chosen errno, and can run a hook before
// each call to look at the disk at that moment. It installs itself over the
// calls it finds when made and puts them back when destroyed.
#pragma once

#include <fcntl.h>

#include <cctype>
#include <cerrno>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/files/file_ops.h"
#include "platform/runtime_error.h"

namespace oq::testing {

enum class FileCall {
  kOpen, kCreate, kRead, kWrite, kSeek, kStat, kFlush, kChmod, kRename, kDelete, kClose,
  kLock, kStatName, kExchange, kRenameNew,
};

inline const char* FileCallName(FileCall call) {
  static const char* const names[] = {"open",  "create", "read",   "write",  "seek", "stat",     "flush",
                                      "chmod", "rename", "delete", "close",  "lock", "statname", "exchange",
                                      "renamenew"};
  return names[static_cast<int>(call)];
}

struct FileCallInfo {
  long number = 0;  // from 1
  FileCall call = FileCall::kOpen;
  std::string name;  // for a call on a descriptor, the name it was opened by
  std::string to;    // the new name of a rename, the other name of an exchange
  int flags = 0;     // of an open or create; the operation of a lock

  // An open or create for writing.
  bool Writes() const {
    return (call == FileCall::kOpen || call == FileCall::kCreate) && (flags & O_ACCMODE) != O_RDONLY;
  }
  std::string Text() const { return std::to_string(number) + " " + FileCallName(call) + " " + name; }
};

class FaultyFiles : public platform::FileOps {
 public:
  FaultyFiles() : inner_(platform::TheFileOps()) { platform::InstallFileOps(this); }
  ~FaultyFiles() override {
    platform::InstallFileOps(&inner_ == &platform::SystemFileOps() ? nullptr : &inner_);
  }
  FaultyFiles(const FaultyFiles&) = delete;
  FaultyFiles& operator=(const FaultyFiles&) = delete;

  // Call number n fails with err; 0 fails none.
  void FailAt(long n, int err = EIO) {
    failAt_ = n;
    failErrno_ = err;
  }
  // Every call the rule answers with an errno (not 0) fails with it.
  std::function<int(const FileCallInfo&)> failWhen;
  // Runs before each call goes through (or fails).
  std::function<void(const FileCallInfo&)> before;
  // A failing write first writes the first half of what it was given, as a
  // write cut off by a power failure may.
  bool tornWrites = false;

  long Calls() const { return static_cast<long>(log_.size()); }
  const std::vector<FileCallInfo>& Log() const { return log_; }
  // The calls that failed, by number.
  const std::vector<long>& Failures() const { return failures_; }
  // Numbering starts again from 1 and the log is emptied; descriptors that
  // are open keep their names.
  void Restart() {
    log_.clear();
    failures_.clear();
  }

  int Open(const std::string& name, int flags, mode_t mode) override {
    int fd = Fails(Note((flags & O_CREAT) ? FileCall::kCreate : FileCall::kOpen, name, flags)) ? -1
                                                                                               : inner_.Open(name, flags, mode);
    if (fd >= 0) names_[fd] = name;
    return fd;
  }
  ssize_t Read(int fd, void* buffer, size_t count) override {
    return Fails(Note(FileCall::kRead, NameOf(fd))) ? -1 : inner_.Read(fd, buffer, count);
  }
  ssize_t Write(int fd, const void* buffer, size_t count) override {
    if (!Fails(Note(FileCall::kWrite, NameOf(fd)))) return inner_.Write(fd, buffer, count);
    if (tornWrites && count > 1) {
      const int err = errno;
      inner_.Write(fd, buffer, count / 2);
      errno = err;
    }
    return -1;
  }
  off_t Seek(int fd, off_t offset) override {
    return Fails(Note(FileCall::kSeek, NameOf(fd))) ? -1 : inner_.Seek(fd, offset);
  }
  int Stat(int fd, struct stat* st) override {
    return Fails(Note(FileCall::kStat, NameOf(fd))) ? -1 : inner_.Stat(fd, st);
  }
  int Flush(int fd) override { return Fails(Note(FileCall::kFlush, NameOf(fd))) ? -1 : inner_.Flush(fd); }
  int Chmod(int fd, mode_t mode) override {
    return Fails(Note(FileCall::kChmod, NameOf(fd))) ? -1 : inner_.Chmod(fd, mode);
  }
  int Lock(int fd, int operation) override {
    return Fails(Note(FileCall::kLock, NameOf(fd), operation)) ? -1 : inner_.Lock(fd, operation);
  }
  int StatName(const std::string& name, struct stat* st) override {
    return Fails(Note(FileCall::kStatName, name)) ? -1 : inner_.StatName(name, st);
  }
  int Rename(const std::string& from, const std::string& to) override {
    return Fails(NoteTwo(FileCall::kRename, from, to)) ? -1 : inner_.Rename(from, to);
  }
  int Exchange(const std::string& a, const std::string& b) override {
    return Fails(NoteTwo(FileCall::kExchange, a, b)) ? -1 : inner_.Exchange(a, b);
  }
  int RenameNew(const std::string& from, const std::string& to) override {
    return Fails(NoteTwo(FileCall::kRenameNew, from, to)) ? -1 : inner_.RenameNew(from, to);
  }
  int Delete(const std::string& name) override {
    return Fails(Note(FileCall::kDelete, name)) ? -1 : inner_.Delete(name);
  }
  int Close(int fd) override {
    const bool fail = Fails(Note(FileCall::kClose, NameOf(fd)));
    const int err = errno;
    names_.erase(fd);
    // A close that fails has released the descriptor all the same.
    int result = inner_.Close(fd);
    if (!fail) return result;
    errno = err;
    return -1;
  }

 private:
  FileCallInfo Note(FileCall call, const std::string& name, int flags = 0) {
    FileCallInfo info;
    info.number = Calls() + 1;
    info.call = call;
    info.name = name;
    info.flags = flags;
    log_.push_back(info);
    return info;
  }
  FileCallInfo NoteTwo(FileCall call, const std::string& name, const std::string& to) {
    FileCallInfo info = Note(call, name);
    info.to = to;
    log_.back().to = to;
    return info;
  }
  // Runs the hook and decides; on failure errno is set.
  bool Fails(const FileCallInfo& info) {
    if (before) before(info);
    int err = info.number == failAt_ ? failErrno_ : 0;
    if (err == 0 && failWhen) err = failWhen(info);
    if (err == 0) return false;
    failures_.push_back(info.number);
    errno = err;
    return true;
  }
  std::string NameOf(int fd) const {
    auto it = names_.find(fd);
    return it == names_.end() ? "fd " + std::to_string(fd) : it->second;
  }

  platform::FileOps& inner_;
  long failAt_ = 0;
  int failErrno_ = EIO;
  std::vector<FileCallInfo> log_;
  std::vector<long> failures_;
  std::map<int, std::string> names_;
};

// Whether a failure would be reported as the run time does: one of its error
// numbers, and the report "Runtime error N at SSSS:OOOO." in full.
inline bool IsRuntimeErrorReport(const platform::IoError& error) {
  const int code = error.Code();
  if (code != platform::kFileNotFound && code != platform::kPathNotFound && code != platform::kAccessDenied &&
      code != platform::kDiskReadError && code != platform::kDiskWriteError)
    return false;
  const std::string text = platform::FormatRuntimeError(error);
  const std::string head = "Runtime error " + std::to_string(code) + " at ";
  if (text.rfind(head, 0) != 0 || text.size() != head.size() + 10) return false;
  for (std::size_t i = 0; i < 9; ++i) {
    const char c = text[head.size() + i];
    if (i == 4 ? c != ':' : !std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return text.back() == '.';
}

}  // namespace oq::testing
