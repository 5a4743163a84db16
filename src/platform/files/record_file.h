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

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/files/atomic_write.h"
#include "platform/files/file_names.h"
#include "platform/runtime_error.h"

namespace oq::platform {

enum class Access { kReadWrite, kRead };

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
  // old file or the whole new one: the file is written anew beside itself
  // (its bytes, that record replaced) and swapped into its place by
  // WriteFileAtomically, as the file opened, which the name must still hold
  // unchanged. The handle is then on the new file, at record n + 1. Unless
  // the answer is Saved(), the name holds what it held and the handle stays
  // as it was. The file must have been opened with Reset and record n must
  // exist in it (else IoError 101); no other failure raises.
  ReplaceResult ReplaceRecord(long n, const uint8_t* record, IoSite site);

  // Where WriteAnew puts the new file.
  enum class Over {
    // In the place of the file the handle holds, which the name must still
    // hold unchanged (the file must have been opened with Reset or Reopen).
    kFileOpened,
    // Under the name, which held nothing when it was last looked at, only
    // while it still holds nothing; the handle may be closed.
    kNothing,
  };
  // Writes the file anew: `content` writes the whole new file from its start,
  // reading the handle's own file through ReadAt as it needs, and
  // WriteFileAtomically puts it in place as `over` says. The handle is then
  // on the new file, at record 0, and with keepLocked holds the writers' lock
  // on it until Unlock or Close. Unless the answer is Saved(), the name holds
  // what it held and the handle stays as it was. Only a handle that was
  // never opened for kFileOpened raises (IoError 101).
  ReplaceResult WriteAnew(const FileContent& content, IoSite site, Over over = Over::kFileOpened,
                          bool keepLocked = false);
  // Takes the file the name holds now in place of the one the handle holds,
  // for a writer that found it replaced: 0 with the handle on it at record 0,
  // or errno with the handle as it was (ENOENT when the name holds nothing,
  // EACCES when it holds no regular file). Never raises.
  int Reopen(Access access = Access::kReadWrite);
  // Record n of the handle's file, without moving the position and without
  // raising: false with errno (EIO for a record not there in full).
  bool ReadAt(long n, uint8_t* record);
  // Lets go of the writers' lock that WriteAnew kept.
  void Unlock();
  // The file the handle holds as it was when opened or last written; null
  // when none is open.
  const FileIdentity* Identity() const { return opened_ ? &*opened_ : nullptr; }

 private:
  enum class OpenFailure { kOpen, kLook, kNotRegular };
  // Opens the name's regular file: the descriptor, or -1 with errno (EACCES
  // for what is not a regular file) and which step failed.
  int OpenExisting(Access access, struct stat& st, OpenFailure& failure);

  std::size_t recordSize_;
  std::string name_;
  int fd_ = -1;
  long position_ = 0;
  bool locked_ = false;
  // The file the handle holds as it was when opened or last replaced, to
  // tell it from a file put under its name since.
  std::optional<FileIdentity> opened_;
};

void EraseFile(const std::string& name, IoSite site);
// Replaces `to` atomically when it exists, and flushes the directory so that
// the new name has reached the disk when it returns. Answers 0, or the errno
// of the flush when only that failed (the rename stands).
int RenameFile(const std::string& from, const std::string& to, IoSite site);

}  // namespace oq::platform
