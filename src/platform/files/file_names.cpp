// The wildcard, the search of the current directory and the names on disk.
#include "platform/files/file_names.h"

#include <sys/stat.h>

#include <cctype>

namespace oq::platform {

void RefuseOtherFolders(const std::string& name, IoSite site) {
  if (name.find('/') != std::string::npos) RaiseIoError(kPathNotFound, site);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

namespace {

bool MatchFrom(const char* p, const char* n) {
  for (; *p; ++p, ++n) {
    if (*p == '*') {
      for (const char* rest = n;; ++rest) {
        if (MatchFrom(p + 1, rest)) return true;
        if (!*rest) return false;
      }
    }
    if (!*n) return false;
    if (*p != '?' && std::toupper(static_cast<unsigned char>(*p)) !=
                         std::toupper(static_cast<unsigned char>(*n)))
      return false;
  }
  return *n == 0;
}

// What the file lists offer: a regular file itself, not a link to one, and
// no hidden name.
bool IsOrdinaryFile(const std::string& name) {
  struct stat st;
  return name[0] != '.' && ::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  return MatchFrom(pattern.c_str(), name.c_str());
}

bool AnyOrdinaryFileMatches(const std::string& wildcard) {
  bool found = false;
  ForEachDirectoryEntry(".", [&](const std::string& name) {
    found = WildcardMatch(wildcard, name) && IsOrdinaryFile(name);
    return !found;
  });
  return found;
}

std::vector<std::string> FindOrdinaryFiles(const std::string& wildcard) {
  std::vector<std::string> out;
  ForEachDirectoryEntry(".", [&](const std::string& name) {
    if (WildcardMatch(wildcard, name) && IsOrdinaryFile(name)) out.push_back(name);
    return true;
  });
  return out;
}

bool FileExistsExactly(const std::string& name) {
  struct stat st;
  return ::lstat(name.c_str(), &st) == 0;
}

std::string ResolveExistingName(const std::string& name) {
  if (name.empty() || FileExistsExactly(name) || name.find('/') != std::string::npos ||
      name.find_first_of("*?") != std::string::npos)
    return name;
  // Of several spellings, the same one every time, whatever order the
  // directory lists them in.
  std::string found;
  ForEachDirectoryEntry(".", [&](const std::string& entry) {
    if (entry.size() == name.size() && WildcardMatch(name, entry) && (found.empty() || entry < found))
      found = entry;
    return true;
  });
  return found.empty() ? name : found;
}

bool FileExistsAnyCase(const std::string& name) { return FileExistsExactly(ResolveExistingName(name)); }

}  // namespace oq::platform
