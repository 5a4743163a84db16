// The files a writer of ours makes beside the one it replaces: a temporary
// of a name no one else uses, the removal of the temporaries a killed writer
// left, and the flush of the folder once a new name is in place. All of it
// over the installed file calls.
//
// A temporary is flocked while it is being written, which is how a left-over
// is told from a live one: its writer died, so no one holds its lock.
#pragma once

#include <string>

#include "platform/files/file_ops.h"
#include "platform/runtime_error.h"

namespace oq::platform {

// Creates a new empty file for writing beside `target` (in its folder, when
// it names one) under a name of its own: "." (so the file lists never offer
// it), at most 64 bytes of target's own name, "." and a random tag of 6
// letters and digits, and ".tmp", which stays within the length a name may
// have. Made with O_EXCL, so nothing that was there is touched, and flocked.
// The descriptor, or -1 with errno.
int CreateTemporaryBeside(FileOps& ops, const std::string& target, std::string& name);

// Whether `entry` is a name CreateTemporaryBeside gives for `target`.
bool IsTemporaryName(const std::string& entry, const std::string& target);

// Removes the temporaries beside `target`, in its folder, that no writer
// holds. Best effort: a file it cannot look at is left.
void RemoveLeftTemporaries(FileOps& ops, const std::string& target);

// Forces the entries of the folder `path` names its file in onto the disk:
// 0 or an errno. A file system that cannot flush a directory counts as
// flushed.
int FlushFolderOf(FileOps& ops, const std::string& path);

// A new empty file under a temporary name of its own beside `target` (the
// kind the writers make), for a caller that fills it through a record file
// of its own and copies it elsewhere: it counts as in use while this lives,
// so no other writer clears it away, and it is removed when this is
// destroyed. A failure to make it raises IoError.
class ScratchFile {
 public:
  ScratchFile(const std::string& target, IoSite site);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  int fd_ = -1;
};

}  // namespace oq::platform
