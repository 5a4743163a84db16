// The compiled terminfo format read with every count and offset checked.
#include "platform/terminal/terminfo_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/terminal/terminfo_names.h"

namespace oq::platform::terminal {

namespace {

namespace names = terminfo_names;

constexpr int kLegacyMagic = 0432;   // numbers of 16 bits
constexpr int kWideMagic = 01036;    // numbers of 32 bits
constexpr size_t kMaxFileSize = 32768;  // ncurses reads no larger entry
constexpr size_t kMaxNameLength = 255;  // a file name's limit

// The index of name in a table of NUL-ended names, or -1.
int IndexIn(const char* table, int count, const char* name) {
  const char* p = table;
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(p, name) == 0) return i;
    p += std::strlen(p) + 1;
  }
  return -1;
}

std::vector<std::string> NamesOf(const char* table, int count) {
  std::vector<std::string> out;
  const char* p = table;
  for (int i = 0; i < count; ++i) {
    out.emplace_back(p);
    p += out.back().size() + 1;
  }
  return out;
}

// The environment, except in a program that runs with rights its user
// lacks: there TERMINFO could make it read any file.
const char* Env(const char* name) {
  if (getuid() != geteuid() || getgid() != getegid()) return nullptr;
  return std::getenv(name);
}

// A regular file no larger than an entry can be, read whole.
bool ReadFile(const std::string& path, std::vector<char>* out) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
            static_cast<size_t>(st.st_size) <= kMaxFileSize;
  if (ok) {
    out->resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < out->size()) {
      ssize_t n = read(fd, out->data() + got, out->size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    out->resize(got);
    ok = got > 0;
  }
  close(fd);
  return ok;
}

bool UsableName(const char* term) {
  if (!term || !*term || std::strcmp(term, ".") == 0 || std::strcmp(term, "..") == 0) return false;
  return std::strchr(term, '/') == nullptr && std::strlen(term) <= kMaxNameLength;
}

// The directory's file of the entry, under either layout, or "".
std::string InDirectory(const std::string& dir, const char* term) {
  if (dir.empty()) return {};
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term[0]));
  for (const std::string& sub : {std::string(1, term[0]), std::string(hex)}) {
    std::string path = dir + "/" + sub + "/" + term;
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
  }
  return {};
}

const char* const kSystemDirectories[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};

std::string InSystemDirectories(const char* term) {
  for (const char* dir : kSystemDirectories) {
    std::string path = InDirectory(dir, term);
    if (!path.empty()) return path;
  }
  return {};
}

}  // namespace

std::string FindTerminfoFile(const char* term) {
  if (!UsableName(term)) return {};
  std::string path;
  if (const char* dir = Env("TERMINFO"); dir && *dir) path = InDirectory(dir, term);
  if (const char* home = Env("HOME"); path.empty() && home && *home)
    path = InDirectory(std::string(home) + "/.terminfo", term);
  if (const char* list = Env("TERMINFO_DIRS"); path.empty() && list && *list) {
    std::string dirs(list);
    size_t from = 0;
    while (path.empty() && from <= dirs.size()) {
      size_t colon = dirs.find(':', from);
      if (colon == std::string::npos) colon = dirs.size();
      std::string dir = dirs.substr(from, colon - from);
      path = dir.empty() ? InSystemDirectories(term) : InDirectory(dir, term);
      from = colon + 1;
    }
  }
  if (path.empty()) path = InSystemDirectories(term);
  return path;
}

std::vector<std::string> StandardCapabilityNames(int kind) {
  if (kind == 0) return NamesOf(names::kBooleanNames, names::kBooleanCount);
  if (kind == 1) return NamesOf(names::kNumberNames, names::kNumberCount);
  return NamesOf(names::kStringNames, names::kStringCount);
}

std::unique_ptr<TerminfoEntry> TerminfoEntry::Find(const char* term) {
  std::string path = FindTerminfoFile(term);
  std::vector<char> bytes;
  if (path.empty() || !ReadFile(path, &bytes)) return nullptr;
  return Parse(std::move(bytes));
}

int TerminfoEntry::Short(size_t at) const {
  auto lo = static_cast<unsigned char>(bytes_[at]);
  auto hi = static_cast<unsigned char>(bytes_[at + 1]);
  return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

std::unique_ptr<TerminfoEntry> TerminfoEntry::Parse(std::vector<char> bytes) {
  std::unique_ptr<TerminfoEntry> e(new TerminfoEntry);
  e->bytes_ = std::move(bytes);
  const size_t size = e->bytes_.size();
  if (size < 12 || size > kMaxFileSize) return nullptr;
  int header[6];
  for (int i = 0; i < 6; ++i) header[i] = e->Short(2 * i);
  if (header[0] != kLegacyMagic && header[0] != kWideMagic) return nullptr;
  for (int i = 1; i < 6; ++i)
    if (header[i] < 0) return nullptr;
  e->numberWidth_ = header[0] == kWideMagic ? 4 : 2;
  const size_t nameSize = header[1];
  Values& v = e->standard_;
  v.flagCount = header[2];
  v.numberCount = header[3];
  v.stringCount = header[4];
  v.tableSize = header[5];
  // Each size is below 32768 and the sum below 2^20: no sum overflows.
  size_t at = 12;
  if (nameSize == 0 || at + nameSize > size || std::memchr(&e->bytes_[at], '\0', nameSize) == nullptr) return nullptr;
  at += nameSize;
  v.flags = at;
  at += v.flagCount;
  if (at % 2) ++at;
  v.numbers = at;
  at += v.numberCount * e->numberWidth_;
  v.strings = at;
  at += v.stringCount * 2;
  v.table = at;
  at += v.tableSize;
  if (at > size) return nullptr;
  if (at % 2) ++at;
  // What follows the table, where anything does, is the extended section;
  // a damaged one costs the entry only its extended capabilities.
  if (at < size && !e->ParseExtended(at)) e->extended_ = Values{};
  return e;
}

bool TerminfoEntry::ParseExtended(size_t at) {
  const size_t size = bytes_.size();
  if (at + 10 > size) return false;
  int header[5];
  for (int i = 0; i < 5; ++i) {
    header[i] = Short(at + 2 * i);
    if (header[i] < 0) return false;
  }
  Values& v = extended_;
  v.flagCount = header[0];
  v.numberCount = header[1];
  v.stringCount = header[2];
  v.tableSize = header[4];
  at += 10;
  v.flags = at;
  at += v.flagCount;
  if (at % 2) ++at;
  v.numbers = at;
  at += v.numberCount * numberWidth_;
  v.strings = at;
  at += v.stringCount * 2;
  extendedNames_ = at;
  at += (v.flagCount + v.numberCount + v.stringCount) * 2;
  v.table = at;
  at += v.tableSize;
  if (at > size) return false;
  // The names follow the last of the values.
  extendedNameBase_ = 0;
  for (size_t i = v.stringCount; i-- > 0;) {
    const char* s = StringAt(v, i);
    if (s) {
      extendedNameBase_ = static_cast<size_t>(s - &bytes_[v.table]) + std::strlen(s) + 1;
      break;
    }
  }
  return true;
}

const char* TerminfoEntry::TableString(size_t table, size_t tableSize, int offset) const {
  if (offset < 0 || static_cast<size_t>(offset) >= tableSize) return nullptr;
  const char* s = &bytes_[table + static_cast<size_t>(offset)];
  // A string ends inside its table or is none.
  if (!std::memchr(s, '\0', tableSize - static_cast<size_t>(offset))) return nullptr;
  return s;
}

bool TerminfoEntry::FlagAt(const Values& v, size_t i) const { return i < v.flagCount && bytes_[v.flags + i] == 1; }

int TerminfoEntry::NumberAt(const Values& v, size_t i) const {
  if (i >= v.numberCount) return -1;
  size_t at = v.numbers + i * numberWidth_;
  int n = Short(at);
  if (numberWidth_ == 4) {
    uint32_t u = 0;
    for (int b = 3; b >= 0; --b) u = (u << 8) | static_cast<unsigned char>(bytes_[at + b]);
    n = static_cast<int32_t>(u);
  }
  return n < 0 ? -1 : n;
}

const char* TerminfoEntry::StringAt(const Values& v, size_t i) const {
  if (i >= v.stringCount) return nullptr;
  return TableString(v.table, v.tableSize, Short(v.strings + 2 * i));
}

int TerminfoEntry::ExtendedIndex(Kind kind, const char* name) const {
  const Values& v = extended_;
  size_t from = kind == kFlag ? 0 : kind == kNumber ? v.flagCount : v.flagCount + v.numberCount;
  size_t count = kind == kFlag ? v.flagCount : kind == kNumber ? v.numberCount : v.stringCount;
  if (extendedNameBase_ > v.tableSize) return -1;
  for (size_t i = 0; i < count; ++i) {
    const char* n = TableString(v.table + extendedNameBase_, v.tableSize - extendedNameBase_,
                                Short(extendedNames_ + 2 * (from + i)));
    if (n && std::strcmp(n, name) == 0) return static_cast<int>(i);
  }
  return -1;
}

bool TerminfoEntry::Flag(const char* name) const {
  int i = IndexIn(names::kBooleanNames, names::kBooleanCount, name);
  if (i >= 0) return FlagAt(standard_, i);
  i = ExtendedIndex(kFlag, name);
  return i >= 0 && FlagAt(extended_, i);
}

int TerminfoEntry::Number(const char* name) const {
  int i = IndexIn(names::kNumberNames, names::kNumberCount, name);
  if (i >= 0) return NumberAt(standard_, i);
  i = ExtendedIndex(kNumber, name);
  return i >= 0 ? NumberAt(extended_, i) : -1;
}

const char* TerminfoEntry::String(const char* name) const {
  int i = IndexIn(names::kStringNames, names::kStringCount, name);
  if (i >= 0) return StringAt(standard_, i);
  i = ExtendedIndex(kString, name);
  return i >= 0 ? StringAt(extended_, i) : nullptr;
}

std::vector<std::string> TerminfoEntry::ExtendedNames() const {
  std::vector<std::string> out;
  const Values& v = extended_;
  if (extendedNameBase_ > v.tableSize) return out;
  for (size_t i = 0; i < v.flagCount + v.numberCount + v.stringCount; ++i) {
    const char* n = TableString(v.table + extendedNameBase_, v.tableSize - extendedNameBase_,
                                Short(extendedNames_ + 2 * i));
    out.emplace_back(n ? n : "");
  }
  return out;
}

}  // namespace oq::platform::terminal
