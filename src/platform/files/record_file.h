// Files as the program's run time offers them: typed files of fixed-size
// records, delete and rename. Every operation is checked at once; a failure
// raises IoError, which main() turns into the runtime error report (see
// runtime_error.h).
//
// Names are file_names.h's: only the current directory, a name holding a "/"
// refused (IoError 3), and a name that exists only in another case opens the
// existing file. A link is never followed and only regular files are opened.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/file_names.h"
#include "platform/runtime_error.h"

namespace oq::platform {

enum class Access { kReadWrite, kRead };

// How RecordFile::ReplaceRecord ended.
enum class Replacement {
  kDone,
  // In place, but the folder's entries could not be forced onto the disk: a
  // power loss soon after may bring the old file back.
  kDoneNotDurable,
  // The name no longer holds the file that was opened as it was: another file
  // was renamed or copied over it, it became a link, or it is gone.
  kNotTheFileOpened,
  // Nothing was written, for the reason in `error`.
  kFailed,
};

struct ReplaceResult {
  Replacement outcome = Replacement::kDone;
  // errno of what failed (kFailed, kDoneNotDurable); EWOULDBLOCK when another
  // writer held the file for longer than a save waits.
  int error = 0;
  bool Saved() const { return outcome == Replacement::kDone || outcome == Replacement::kDoneNotDurable; }
};

// Why a file could not be written, as the end of a message: "this file may
// not be written", "there is no room on the disk", "too many files are
// open", "another program is writing this file", else "the disk reported an
// error".
std::string WriteFailureReason(int err);

class RecordFile {
 public:
  explicit RecordFile(std::size_t recordSize) : recordSize_(recordSize) {}
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  void Assign(const std::string& name) { name_ = name; }
  const std::string& Name() const { return name_; }

  // Opens the existing regular file at record 0 (closing it first when open).
  void Reset(IoSite site, Access access = Access::kReadWrite);
  // Creates the file empty for reading and writing. An entry of that name is
  // removed first and the new file must be made by this call (O_EXCL), so
  // nothing but a fresh regular file is ever written.
  void Rewrite(IoSite site);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  void Seek(long record, IoSite site);
  long Position() const { return position_; }
  // Number of whole records; an incomplete last record is not counted.
  long Size(IoSite site);
  // Reads or writes one record at the current position and moves past it. A
  // record that is not there in full is a read error (100).
  void Read(uint8_t* record, IoSite site);
  void Write(const uint8_t* record, IoSite site);
  // Forces what was written onto the disk.
  void Sync(IoSite site);

  // Puts `record` in place of record n so that the name only ever holds the
  // old file or the whole new one: under the writers' lock on the file, the
  // file is written anew beside itself under a temporary name of its own (its
  // bytes, that record replaced, the old permission bits), forced onto the
  // disk, exchanged with the name in one step, and the directory flushed.
  // What the exchange took out must be the file opened, unchanged; when it is
  // not, the exchange is undone. The handle is then on the new file, at record
  // n + 1. Unless the answer is Saved(), the name holds what it held and the
  // handle stays as it was. The file must have been opened with Reset and
  // record n must exist in it (else IoError 101); no other failure raises.
  ReplaceResult ReplaceRecord(long n, const uint8_t* record, IoSite site);

  // For a file written whole to take `target`'s place: takes the writers'
  // lock on `target` (when there is one), and creates the new file empty under
  // a temporary name of its own beside it; Name() is that name until
  // PutInPlace. Close before PutInPlace removes the new file and lets go of
  // the lock. A failure raises IoError, with nothing left behind.
  void RewriteBeside(const std::string& target, IoSite site);
  // Forces the new file onto the disk and renames it over the target, which
  // it replaces in one step, then flushes the directory and lets go of the
  // lock. The handle stays open on the file, now named `target`. Answers 0, or
  // the errno of the directory's flush when only that failed: the file is in
  // place then, but a power loss may undo it. Any earlier failure raises
  // IoError with the target as it was.
  int PutInPlace(IoSite site);

 private:
  // Which file the handle holds and how it was when last opened or written,
  // to tell it from a file put under its name since.
  struct Version {
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
  };
  static Version VersionOf(const struct stat& st);
  static bool SameVersion(const struct stat& st, const Version& v);

  // Unless the file is where it belongs: after RewriteBeside, until
  // PutInPlace.
  struct Pending {
    std::string target;
    int lockFd = -1;
  };
  void Abandon();

  std::size_t recordSize_;
  std::string name_;
  int fd_ = -1;
  long position_ = 0;
  Version opened_;
  Pending pending_;
  bool isPending_ = false;
};

void EraseFile(const std::string& name, IoSite site);
// Replaces `to` atomically when it exists, and flushes the directory so that
// the new name has reached the disk when it returns. Answers 0, or the errno
// of the flush when only that failed (the rename stands).
int RenameFile(const std::string& from, const std::string& to, IoSite site);

}  // namespace oq::platform
