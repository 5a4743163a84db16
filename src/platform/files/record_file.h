// Files as the program's run time offers them: typed files of fixed-size
// records, delete and rename. Every operation is checked at once; a failure
// raises IoError, which main() turns into the runtime error report (see
// runtime_error.h).
//
// Names are file_names.h's: only the current directory, a name holding a "/"
// refused (IoError 3), and a name that exists only in another case opens the
// existing file. A link is never followed and only regular files are opened.
#pragma once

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

 private:
  std::size_t recordSize_;
  std::string name_;
  int fd_ = -1;
  long position_ = 0;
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
