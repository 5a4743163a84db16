// The operating system's file calls: every open, create, read, write, seek,
// size query, flush, mode change, lock, rename (replacing or not), exchange,
// delete and close of the program goes through the installed FileOps, and so
// does the look at what a name holds before a file is put in its place. A
// test puts a decorator in front of the real calls (to fail the Nth one, or
// to look at the disk at that moment) without a hook in any caller. The
// directory search (readdir and its lstat of each entry) only offers names
// and stays direct.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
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
  // flock(2): LOCK_EX, LOCK_UN, with LOCK_NB or without.
  virtual int Lock(int fd, int operation) = 0;
  // lstat(2) of a name, never following a link.
  virtual int StatName(const std::string& name, struct stat* st) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  // Swaps what the two names hold in one step (renameat2 RENAME_EXCHANGE);
  // fails with EINVAL or ENOSYS where the file system or the kernel cannot.
  virtual int Exchange(const std::string& a, const std::string& b) = 0;
  // A rename that never replaces: fails with EEXIST when `to` names anything
  // (renameat2 RENAME_NOREPLACE, or a link and an unlink where the file
  // system cannot).
  virtual int RenameNew(const std::string& from, const std::string& to) = 0;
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

// The flags of every open of ours: links are never followed, and opening a
// FIFO must not wait for its other end.
constexpr int kNoFollowOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// A call made again for as long as a signal interrupts it (not for close,
// which has let go of the descriptor whatever it answers).
template <typename Call>
auto Uninterrupted(Call&& call) {
  for (;;) {
    auto result = call();
    if (!(result < 0 && errno == EINTR)) return result;
  }
}

// All `size` bytes at the descriptor's offset, in as many writes as the
// system needs. False, with errno, when a write fails; a write that takes
// nothing and says nothing is EIO.
bool WriteAll(FileOps& ops, int fd, const void* bytes, std::size_t size);

}  // namespace oq::platform
