// The real file calls and the one installed set.
#include "platform/files/file_ops.h"

#include "platform/io.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace oq::platform {

namespace {

class SystemCalls : public FileOps {
 public:
  int Open(const std::string& name, int flags, mode_t mode) override {
    return ::open(name.c_str(), flags, mode);
  }
  ssize_t Read(int fd, void* buffer, size_t count) override { return ::read(fd, buffer, count); }
  ssize_t Write(int fd, const void* buffer, size_t count) override { return ::write(fd, buffer, count); }
  off_t Seek(int fd, off_t offset) override { return ::lseek(fd, offset, SEEK_SET); }
  int Stat(int fd, struct stat* st) override { return ::fstat(fd, st); }
  int Flush(int fd) override { return ::fsync(fd); }
  int Chmod(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
  int Lock(int fd, int operation) override { return ::flock(fd, operation); }
  int StatName(const std::string& name, struct stat* st) override { return ::lstat(name.c_str(), st); }
  int Rename(const std::string& from, const std::string& to) override {
    return std::rename(from.c_str(), to.c_str());
  }
  int Exchange(const std::string& a, const std::string& b) override {
#ifdef RENAME_EXCHANGE
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
#else
    (void)a;
    (void)b;
    errno = ENOSYS;
    return -1;
#endif
  }
  int RenameNew(const std::string& from, const std::string& to) override {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
    // A second name made in one step is as good; should the first stay, it
    // is a temporary like a killed writer's, cleared by the next writer.
    if (::link(from.c_str(), to.c_str()) != 0) return -1;
    ::unlink(from.c_str());
    return 0;
  }
  int Delete(const std::string& name) override { return ::unlink(name.c_str()); }
  int Close(int fd) override { return ::close(fd); }
};

FileOps* installed = nullptr;

}  // namespace

FileOps& SystemFileOps() {
  // Never destroyed: the program-wide file handles close themselves while
  // statics are torn down at exit, in no order this one could be sure of.
  static SystemCalls& calls = *new SystemCalls;
  return calls;
}

FileOps& TheFileOps() { return installed ? *installed : SystemFileOps(); }

void InstallFileOps(FileOps* ops) { installed = ops; }

bool WriteAll(FileOps& ops, int fd, const void* bytes, std::size_t size) {
  const auto* from = static_cast<const unsigned char*>(bytes);
  return TransferAll(size, [&](std::size_t done, std::size_t left) { return ops.Write(fd, from + done, left); });
}

}  // namespace oq::platform
