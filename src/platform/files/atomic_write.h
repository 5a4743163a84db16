// The one way a whole file of ours is written: so that its name only ever
// holds the old file or the whole new one, and no other writer of ours works
// on it at the same time. F9's save, the creator's build and compaction,
// oquilane-make's build and --export all go through it.
//
// The steps: the writers' lock on the old file (writers_lock.h); when the
// caller replaces a file it opened, the look that the name still holds that
// file, unchanged, and may be written; the removal of what killed writers of
// ours left beside it; the new file under a temporary name of its own in the
// target's folder (temporary_files.h), filled by the caller and forced onto
// the disk; the step that puts it in place, which is one rename, or one
// exchange that shows what it took out; and the flush of the target's folder.
// Nothing raises: the caller maps the result to its own message or runtime
// error. An exception from the caller's content passes through, with the new
// file removed and the locks let go.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <functional>
#include <string>

#include "platform/files/file_ops.h"
#include "platform/files/writers_lock.h"

namespace oq::platform {

// Which file a name held, and as it was then: a file put under the name
// since, or written into in place, differs in one of these.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};

  static FileIdentity Of(const struct stat& st);
  bool Matches(const struct stat& st) const;
};

// The file a caller opened and means to replace: its descriptor, on which the
// writers' lock is taken, and what it was when opened or last written.
struct OpenedFile {
  int fd = -1;
  FileIdentity identity;
};

enum class Replacement {
  kDone,
  // In place, but the folder's entries could not be forced onto the disk: a
  // power loss soon after may bring the old file back.
  kDoneNotDurable,
  // The name no longer holds the file that was opened as it was: another file
  // was renamed or copied over it, it became a link, or it is gone. For a
  // write made only where the name holds nothing: something came under it.
  kNotTheFileOpened,
  // Nothing was written, for the reason in `error`.
  kFailed,
};

// Where a write that failed stopped, for a caller whose report names the
// place.
enum class WriteStep {
  kNone,
  kPrepare,     // the lock, the look at the old file, the temporary made
  kContent,     // the caller's content (and the old file's permission bits)
  kFlush,       // the new file forced onto the disk
  kPutInPlace,  // the rename or the exchange
};

struct ReplaceResult {
  Replacement outcome = Replacement::kDone;
  // errno of what failed (kFailed, kDoneNotDurable); EWOULDBLOCK when another
  // writer held the file for longer than a writer waits.
  int error = 0;
  WriteStep failedStep = WriteStep::kNone;
  // When Saved(): the new file as it is on disk, and with keepOpen its
  // descriptor, open for reading and writing, which the caller closes.
  FileIdentity written;
  int fd = -1;
  bool Saved() const { return outcome == Replacement::kDone || outcome == Replacement::kDoneNotDurable; }
};

struct AtomicWrite {
  // The name to replace or create, in the current folder or another one.
  std::string target;
  // The file the caller opened, which must be what the name holds: it is
  // swapped out in one step, and put back should what came out be anything
  // else. The new file takes its permission bits. Without one, whatever the
  // name holds is replaced by a rename, and the new file is made as umask
  // says.
  const OpenedFile* replacing = nullptr;
  // Without `replacing`: the name held nothing when the caller looked, and
  // the new file is put there only while it still holds nothing; should
  // anything have come under it meanwhile, the answer is kNotTheFileOpened
  // and that is left as it is.
  bool onlyIfAbsent = false;
  // Without `replacing`: the caller holds the writers' lock on what the name
  // holds already (a NameLock of its own, taken before other files of its
  // were written), so none is taken here; the caller keeps it.
  bool lockHeld = false;
  bool keepOpen = false;
  // With keepOpen: the descriptor handed over keeps the writers' lock on the
  // new file, so that no other writer of ours starts on it before the caller
  // has done what belongs with the write; closing it lets go.
  bool keepLocked = false;
  // TheWaitClock() when null.
  WaitClock* clock = nullptr;
};

// Writes the new file's bytes at the descriptor's offset, from 0: true, or
// false with errno.
using FileContent = std::function<bool(FileOps& ops, int fd)>;

ReplaceResult WriteFileAtomically(const AtomicWrite& how, const FileContent& content);
// `bytes` as the whole of `target`, which is replaced whatever it holds.
ReplaceResult WriteFileAtomically(const std::string& target, const std::string& bytes);

// Removes `target` only while it holds the file `expected` describes,
// unchanged, and with the writers' lock on it, so that no writer of ours is
// at work on it: kDone (kDoneNotDurable when the folder could not be
// flushed), kNotTheFileOpened when the name holds another file, a changed
// one or none (it is left as it is), or kFailed.
ReplaceResult RemoveFileIfUnchanged(const std::string& target, const FileIdentity& expected,
                                    WaitClock* clock = nullptr);

// Why a file could not be written, as the end of a message: "this file may
// not be written", "there is no room on the disk", "the file would be too
// large", "too many files are open", "another program is writing this
// file", else "the disk reported an error".
std::string WriteFailureReason(int err);

}  // namespace oq::platform
