// The unique temporaries, their clearing away and the folder's flush.
#include "platform/files/temporary_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/files/file_names.h"

namespace oq::platform {

namespace {

constexpr std::size_t kTargetPartLength = 64;
constexpr std::size_t kTagLength = 6;
constexpr char kTemporaryEnd[] = ".tmp";
constexpr char kTagCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Where the target's own name starts: after its folder, when it names one.
std::size_t NameStart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

// In the target's own folder: a writer naming a file in another folder gets
// its temporary there too, on the same file system, so the rename can work.
std::string TemporaryStart(const std::string& target) {
  const std::size_t base = NameStart(target);
  return target.substr(0, base) + "." + target.substr(base, kTargetPartLength) + ".";
}

std::string RandomTag() {
  uint8_t bytes[kTagLength];
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    // No entropy yet (early boot): any tag will do, O_EXCL keeps it unique.
    static uint64_t counter = 0;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    uint64_t mix = static_cast<uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(now) ^
                   (++counter << 32);
    for (uint8_t& b : bytes) {
      b = static_cast<uint8_t>(mix);
      mix = mix * 6364136223846793005ull + 1442695040888963407ull;
    }
  }
  std::string tag;
  for (uint8_t b : bytes) tag += kTagCharacters[b % (sizeof kTagCharacters - 1)];
  return tag;
}

}  // namespace

int CreateTemporaryBeside(FileOps& ops, const std::string& target, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = TemporaryStart(target) + RandomTag() + kTemporaryEnd;
    int fd = Uninterrupted(
        [&] { return ops.Open(name, O_RDWR | O_CREAT | O_EXCL | kNoFollowOpenFlags, 0666); });
    if (fd >= 0) {
      // Held until the file is in place or removed: a writer that is killed
      // lets go of it, which is how its left-over is known.
      Uninterrupted([&] { return ops.Lock(fd, LOCK_EX | LOCK_NB); });
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

bool IsTemporaryName(const std::string& entry, const std::string& target) {
  const std::string start = TemporaryStart(target);
  const std::size_t end = sizeof kTemporaryEnd - 1;
  if (entry.size() != start.size() + kTagLength + end || entry.compare(0, start.size(), start) != 0 ||
      entry.compare(entry.size() - end, end, kTemporaryEnd) != 0)
    return false;
  for (std::size_t i = start.size(); i < start.size() + kTagLength; ++i) {
    const char c = entry[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

void RemoveLeftTemporaries(FileOps& ops, const std::string& target) {
  // Named as the calls name them: with the target's folder in front.
  const std::string folder = target.substr(0, NameStart(target));
  std::vector<std::string> found;
  ForEachDirectoryEntry(FolderOf(target), [&](const std::string& entry) {
    if (IsTemporaryName(folder + entry, target)) found.push_back(folder + entry);
    return true;
  });
  for (const std::string& name : found) {
    int fd = Uninterrupted([&] { return ops.Open(name, O_RDONLY | kNoFollowOpenFlags, 0); });
    if (fd < 0) continue;
    struct stat held, named;
    if (Uninterrupted([&] { return ops.Lock(fd, LOCK_EX | LOCK_NB); }) == 0 &&
        Uninterrupted([&] { return ops.Stat(fd, &held); }) == 0 && S_ISREG(held.st_mode) &&
        Uninterrupted([&] { return ops.StatName(name, &named); }) == 0 && SameFile(held, named))
      Uninterrupted([&] { return ops.Delete(name); });
    ops.Close(fd);
  }
}

int FlushFolderOf(FileOps& ops, const std::string& path) {
  const std::string folder = FolderOf(path);
  int fd = Uninterrupted([&] { return ops.Open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); });
  if (fd < 0) return errno;
  // A file system that cannot flush a directory (EINVAL) keeps its entries
  // as it keeps them; there is nothing more to ask of it.
  int err = 0;
  if (Uninterrupted([&] { return ops.Flush(fd); }) != 0 && errno != EINVAL) err = errno;
  ops.Close(fd);
  return err;
}

ScratchFile::ScratchFile(const std::string& target, IoSite site) {
  RefuseOtherFolders(target, site);
  fd_ = CreateTemporaryBeside(TheFileOps(), ResolveExistingName(target), name_);
  if (fd_ < 0) {
    const int err = errno;
    RaiseIoError(IoCodeFromErrno(err, kDiskWriteError), site, err);
  }
}

ScratchFile::~ScratchFile() {
  FileOps& ops = TheFileOps();
  // Only the file made here: whatever else may stand under the name now.
  struct stat held, named;
  if (Uninterrupted([&] { return ops.Stat(fd_, &held); }) == 0 &&
      Uninterrupted([&] { return ops.StatName(name_, &named); }) == 0 && held.st_dev == named.st_dev &&
      held.st_ino == named.st_ino)
    Uninterrupted([&] { return ops.Delete(name_); });
  ops.Close(fd_);
}

}  // namespace oq::platform
