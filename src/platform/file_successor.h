// What every writer of ours goes through when a new file takes an old one's
// place (files.cpp's RecordFile::ReplaceRecord, RewriteBeside and
// PutInPlace): the writers' lock on the old file, a temporary file of a name
// no one else uses, the removal of temporaries a killed writer left, and the
// flush of the directory. All of it over the installed file calls.
//
// The protocol: a writer takes an exclusive flock() on the file it replaces
// before it makes its temporary and keeps it until the new file is in place,
// so two writers of ours never work on one file at once; the second finds the
// file changed when it gets the lock. The temporary is flocked too while it
// is being written, which is how a left-over is told from a live one: its
// writer died, so no one holds its lock.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/file_ops.h"

namespace oq::platform {

// The flags of every open of ours: links are never followed, and opening a
// FIFO must not wait for its other end.
constexpr int kNoFollowOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// Calls f(name) for each entry of the current directory but "." and "..",
// in the order the directory gives them, until f answers false. A directory
// that cannot be read has no entries.
template <typename F>
void ForEachDirectoryEntry(F&& f) {
  DIR* dir = ::opendir(".");
  if (!dir) return;
  while (struct dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (!f(name)) break;
  }
  ::closedir(dir);
}

// A call made again for as long as a signal interrupts it (not for close,
// which has let go of the descriptor whatever it answers).
template <typename Call>
auto Uninterrupted(Call&& call) {
  for (;;) {
    auto result = call();
    if (!(result < 0 && errno == EINTR)) return result;
  }
}

// An exclusive lock on the open file, waiting up to a few seconds for a
// writer who holds it (on the console's clock when a console is installed).
// 0, or -1 with errno: EWOULDBLOCK when the wait ran out. A file system that
// cannot lock counts as locked: the other checks of a save still hold there.
int LockForWriting(FileOps& ops, int fd);

// The writers' lock on the file a name holds: opened, locked, and found still
// under the name afterwards (a writer before us may have replaced it
// meanwhile, and a lock on the file it replaced would keep no one out). An
// empty lock when the name holds no regular file: there is nothing to
// overwrite. Not copyable; lets go when destroyed.
class NameLock {
 public:
  NameLock() = default;
  ~NameLock() { Release(); }
  NameLock(const NameLock&) = delete;
  NameLock& operator=(const NameLock&) = delete;

  // 0, or -1 with errno.
  int Take(FileOps& ops, const std::string& name);
  // Hands the descriptor (or -1) over to the caller, who closes it.
  int Detach();
  void Release();

 private:
  int fd_ = -1;
};

// Creates a new empty file for writing beside `target` (in its folder, when
// it names one) under a name of its own: "." (so the file lists never offer
// it), at most 64 bytes of target's own name, a
// random tag and ".tmp", which stays within the length a name may have. Made
// with O_EXCL, so nothing that was there is touched, and flocked. The
// descriptor, or -1 with errno.
int CreateTemporaryBeside(FileOps& ops, const std::string& target, std::string& name);

// Whether `entry` is a name CreateTemporaryBeside gives for `target`.
bool IsTemporaryName(const std::string& entry, const std::string& target);

// Removes the temporaries beside `target` that no writer holds. Best effort:
// a file it cannot look at is left.
void RemoveLeftTemporaries(FileOps& ops, const std::string& target);

// Forces the current directory's entries onto the disk: 0 or an errno. A file
// system that cannot flush a directory counts as flushed.
int FlushCurrentDirectory(FileOps& ops);

}  // namespace oq::platform
