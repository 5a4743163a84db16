// The player's folder. Everything the program reads or writes is named
// within the current folder, so the player is taken into the user's folder
// for the time it runs rather than handed paths. The copies are made through
// the program's own file calls like every other file it writes; making and
// entering folders and reading the installed folder's names are not among
// those calls and are made here directly.
#include "shell/puzzle_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/files/atomic_write.h"
#include "platform/files/file_names.h"
#include "platform/files/file_ops.h"
#include "platform/files/temporary_files.h"
#include "player/player_keys.h"
#include "player/puzzle_choice.h"
#include "tui/common.h"

namespace oq::shell {

const char kCollectionFromProgram[] = OQ_COLLECTION_FROM_PROGRAM;

namespace {

std::string ReasonFor(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
      return "the folder may not be written";
    case ENOSPC:
    case EDQUOT:
      return "there is no room on the disk";
    case EFBIG:
      return "a file would be too large";
    case ENOTDIR:
    case EEXIST:
      return "a file stands where a folder should be";
    case EMFILE:
    case ENFILE:
      return "too many files are open";
    default:
      return "the disk reported an error";
  }
}

constexpr char kUnreadable[] = "the installed files cannot be read";

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Where the program was when it entered another folder, to go back to when
// this ends.
class FolderReturn {
 public:
  FolderReturn() : fd_(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)) {}
  ~FolderReturn() {
    Return();
    if (fd_ >= 0) ::close(fd_);
  }
  FolderReturn(const FolderReturn&) = delete;
  FolderReturn& operator=(const FolderReturn&) = delete;

  bool Known() const { return fd_ >= 0; }
  // 0, or errno.
  int Enter(const std::string& folder) {
    if (::chdir(folder.c_str()) != 0) return errno;
    moved_ = true;
    return 0;
  }
  void Return() {
    // Going back to a folder still held open can only fail if the system is
    // out of resources; the player's folder is as good a place then.
    if (moved_ && ::fchdir(fd_) == 0) moved_ = false;
  }

 private:
  int fd_;
  bool moved_ = false;
};

// The ordinary puzzle files of a folder, as the player's file list would
// offer them there.
std::vector<std::string> PuzzleFilesIn(const std::string& folder, bool* readable) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  *readable = dir != nullptr;
  if (!dir) return names;
  while (struct dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name.empty() || name[0] == '.' || !platform::WildcardMatch(player::kPuzzleWildcard, name)) continue;
    struct stat st;
    if (::lstat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

struct CopyFailure {
  int err = 0;
  bool reading = false;
};

// Writes a copy of `from` under `name` in the current folder through the
// writers' one way of writing a whole file, so that a copy cut short by a
// full disk or a kill is never taken for a puzzle file; a file of that name
// that turned up meanwhile is left as it is.
CopyFailure CopyIn(const std::string& from, const std::string& name) {
  using platform::Uninterrupted;
  platform::FileOps& ops = platform::TheFileOps();
  CopyFailure failure;
  const int in = Uninterrupted([&] { return ops.Open(from, O_RDONLY | platform::kNoFollowOpenFlags, 0); });
  if (in < 0) {
    failure = {errno, true};
    return failure;
  }
  if (platform::FileExistsAnyCase(name)) {
    ops.Close(in);
    return failure;
  }
  bool readFailed = false;
  platform::AtomicWrite how;
  how.target = name;
  const platform::ReplaceResult r = platform::WriteFileAtomically(how, [&](platform::FileOps& o, int fd) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
      const ssize_t got = Uninterrupted([&] { return o.Read(in, buffer.data(), buffer.size()); });
      if (got < 0) readFailed = true;
      if (got < 0) return false;
      if (got == 0) break;
      if (!platform::WriteAll(o, fd, buffer.data(), static_cast<std::size_t>(got))) return false;
    }
    // The player saves into the copy, whatever the installed file's mode.
    return Uninterrupted([&] { return o.Chmod(fd, 0644); }) == 0;
  });
  ops.Close(in);
  if (!r.Saved()) failure = {r.error, readFailed};
  return failure;
}

}  // namespace

std::string CollectionFolderFor(const std::string& programPath) {
  const std::size_t slash = programPath.rfind('/');
  if (slash == std::string::npos) return std::string();
  std::string folder = programPath.substr(0, slash);
  std::string way = kCollectionFromProgram;
  // Each "../" takes a folder off the program's own.
  while (way.compare(0, 3, "../") == 0 && !folder.empty()) {
    folder.erase(folder.rfind('/'));
    way.erase(0, 3);
  }
  const std::string collection = folder + "/" + way;
  return IsFolder(collection) ? collection : std::string();
}

std::string UserFolderFrom(const char* xdgDataHome, const char* home) {
  const bool xdg = xdgDataHome && xdgDataHome[0] == '/';
  if (!xdg && !(home && home[0] == '/')) return std::string();
  std::string folder = xdg ? xdgDataHome : home;
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder + (xdg ? "" : "/.local/share") + "/oquilane";
}

PuzzleFolders ProgramPuzzleFolders() {
  PuzzleFolders folders;
  char program[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
  if (length > 0) folders.collection = CollectionFolderFor(std::string(program, static_cast<size_t>(length)));
  folders.user = UserFolderFrom(::getenv("XDG_DATA_HOME"), ::getenv("HOME"));
  return folders;
}

namespace {

// The reasons are ends of a sentence ("there is no room on the disk"), ""
// when all went well.

// Makes `folder` and its missing parents, each mode 0700.
std::string MakeFolder(const std::string& folder) {
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    // An existing folder may answer EEXIST or, on a read-only disk, EROFS.
    if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && !IsFolder(part))
      return ReasonFor(errno == EEXIST ? ENOTDIR : errno);
    if (end == std::string::npos) break;
  }
  return std::string();
}

// Copies into the current folder the puzzle files of `collection` it lacks;
// stops at the first that fails.
std::string CopyMissingPuzzleFiles(const std::string& collection) {
  platform::FileOps& ops = platform::TheFileOps();
  bool readable = false;
  const std::vector<std::string> names = PuzzleFilesIn(collection, &readable);
  if (!readable) return kUnreadable;
  std::string why;
  for (const std::string& name : names) {
    platform::RemoveLeftTemporaries(ops, name);
    if (platform::FileExistsAnyCase(name)) continue;
    const CopyFailure failure = CopyIn(collection + "/" + name, name);
    if (failure.err != 0) {
      why = failure.reading ? kUnreadable : ReasonFor(failure.err);
      break;
    }
  }
  return why;
}

}  // namespace

void PlayInPuzzleFolder(const std::function<void()>& play, const PuzzleFolders& folders) {
  FolderReturn back;
  if (folders.collection.empty() || tui::FileExists(player::kPuzzleWildcard) || !back.Known()) {
    play();
    return;
  }
  std::string why;
  if (folders.user.empty()) {
    why = "HOME names no folder";
  } else {
    why = MakeFolder(folders.user);
    if (why.empty()) {
      const int err = back.Enter(folders.user);
      why = err != 0 ? ReasonFor(err) : CopyMissingPuzzleFiles(folders.collection);
    }
  }
  if (!tui::FileExists(player::kPuzzleWildcard)) back.Return();
  if (!why.empty()) player::ShowPlayerMessage(" The puzzle files cannot be copied: " + why + ". ");
  play();
}

void RunPlayerInPuzzleFolder() { PlayInPuzzleFolder(player::RunPlayer, ProgramPuzzleFolders()); }

}  // namespace oq::shell
