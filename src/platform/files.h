// Files as the program's run time offers them: typed files of fixed-size
// records, delete, rename and a wildcard search of the current directory.
// Every operation is checked at once; a failure raises IoError, which main()
// turns into the runtime error report (see runtime_error.h).
//
// Names: the current directory is the only place the program reads or writes,
// so a name holding a "/" is refused (IoError 3), a link is never followed and
// only regular files are opened. DOS matched names without regard to case, so
// a wildcard matches case-insensitively and opening a name that exists only in
// another case opens the existing file.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime_error.h"

namespace oq::platform {

enum class Access { kReadWrite, kRead };

// What RecordFile::ReplaceRecord did.
enum class Replacement {
  kDone,
  // The file, its folder or the file system may not be written.
  kNotWritable,
  // The name no longer holds the file that was opened as it was: another file
  // was renamed or copied over it, it became a link, or it is gone.
  kNotTheFileOpened,
};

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
  // under tempName (its bytes, that record replaced, the old permission
  // bits), forced onto the disk, renamed over the name, and the directory
  // flushed. The handle is then on the new file, at record n + 1. Nothing is
  // written, and the handle stays as it was, when the answer is not kDone.
  // The file must have been opened with Reset and record n must exist (else
  // IoError 101); any other failure stops the program (IoError at `site`)
  // with the old file in place and tempName removed.
  Replacement ReplaceRecord(long n, const uint8_t* record, const std::string& tempName, IoSite site);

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

  std::size_t recordSize_;
  std::string name_;
  int fd_ = -1;
  long position_ = 0;
  Version opened_;
};

void EraseFile(const std::string& name, IoSite site);
// Replaces `to` atomically when it exists, and flushes the directory so that
// the new name has reached the disk when it returns.
void RenameFile(const std::string& from, const std::string& to, IoSite site);
// Forces the current directory's entries onto the disk.
void FlushDirectory(IoSite site);

// DOS-style match of '*' and '?' without regard to case.
bool WildcardMatch(const std::string& pattern, const std::string& name);
// Ordinary files: regular files (no directories, FIFOs, devices or links,
// whatever a link points at) whose names do not start with "."; in the order
// the directory returns them.
std::vector<std::string> FindOrdinaryFiles(const std::string& wildcard);
// Whether FindOrdinaryFiles would find any.
bool AnyOrdinaryFileMatches(const std::string& wildcard);
// The name as it exists on disk: itself when it exists, else an entry that
// differs only in case (the first in byte order when there are several),
// else the name unchanged. Names with a "/" or a wildcard stay as they are.
std::string ResolveExistingName(const std::string& name);
bool FileExistsExactly(const std::string& name);
// True when an entry of this name exists, spelt in any case.
bool FileExistsAnyCase(const std::string& name);

}  // namespace oq::platform
