// The operating system's file calls, as files.cpp makes them: every open,
// create, read, write, seek, size query, flush, mode change, rename, delete
// and close of the program goes through the installed FileOps. A test puts a
// decorator in front of the real calls (to fail the Nth one, or to look at the
// disk at that moment) without a hook in any caller. The name queries of the
// directory search (lstat, readdir) are not file operations and stay direct.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace oq::platform {

// Each call returns what its POSIX call returns and leaves the reason for a
// failure in errno.
class FileOps {
 public:
  virtual ~FileOps() = default;
  // open(2); with O_CREAT in flags it is a create.
  virtual int Open(const std::string& name, int flags, mode_t mode) = 0;
  virtual ssize_t Read(int fd, void* buffer, size_t count) = 0;
  virtual ssize_t Write(int fd, const void* buffer, size_t count) = 0;
  // To `offset` bytes from the start.
  virtual off_t Seek(int fd, off_t offset) = 0;
  virtual int Stat(int fd, struct stat* st) = 0;
  // fsync(2).
  virtual int Flush(int fd) = 0;
  virtual int Chmod(int fd, mode_t mode) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int Delete(const std::string& name) = 0;
  // The descriptor is released whatever the result.
  virtual int Close(int fd) = 0;
};

// The real calls.
FileOps& SystemFileOps();

// The installed calls; SystemFileOps() until something else is installed.
// Installing nullptr puts the real calls back. The installer owns the object.
FileOps& TheFileOps();
void InstallFileOps(FileOps* ops);

}  // namespace oq::platform
