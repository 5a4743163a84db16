// Names and the directory search: which names the program may use, what a
// name holds on disk and which files a wildcard finds.
//
// The current directory is the only place the program reads or writes, so a
// name holding a "/" is refused (IoError 3). DOS matched names without regard
// to case, so a wildcard matches case-insensitively and a name that exists
// only in another case stands for the existing file. "Ordinary files" are
// regular files, never a link, whose names do not start with ".".
#pragma once

#include <dirent.h>

#include <string>
#include <vector>

#include "platform/runtime_error.h"

namespace oq::platform {

// Raises IoError 3 (path not found, as DOS says for a name in a folder that
// is not there) for a name with a "/" in it.
void RefuseOtherFolders(const std::string& name, IoSite site);

// The folder a path names its file in: "." for a bare name, "/" for a file
// at the root.
std::string FolderOf(const std::string& path);

// Calls f(name) for each entry of `folder` but "." and "..", in the order the
// directory gives them, until f answers false. A folder that cannot be read
// has no entries.
template <typename F>
void ForEachDirectoryEntry(const std::string& folder, F&& f) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (struct dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (!f(name)) break;
  }
  ::closedir(dir);
}

// DOS-style match of '*' and '?' without regard to case.
bool WildcardMatch(const std::string& pattern, const std::string& name);
// Ordinary files of the current directory, in the order the directory
// returns them.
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
