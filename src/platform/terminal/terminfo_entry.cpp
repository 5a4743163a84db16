// The compiled terminfo format read with every count and offset checked.
#include "platform/terminal/terminfo_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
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

// Every lookup of a capability is by name, a few hundred of them at start
// (the keys above all, most of which an entry lacks): each table of names
// has an open-addressed index of its own, worked out by the compiler, so a
// lookup costs a hash and a comparison or two instead of a walk of 414.
constexpr std::uint32_t NameHash(const char* s) {
  std::uint32_t h = 2166136261u;
  for (; *s; ++s) h = (h ^ static_cast<unsigned char>(*s)) * 16777619u;
  return h;
}

template <std::size_t Slots, std::size_t Count>
struct NameIndex {
  static_assert((Slots & (Slots - 1)) == 0 && Slots >= 2 * Count, "a power of two, at most half full");
  std::uint16_t offsets[Count] = {};  // where each name starts in its table
  std::uint16_t slots[Slots] = {};    // 1 + a name's index; 0 where none
};

template <std::size_t Slots, std::size_t Count, std::size_t N>
constexpr NameIndex<Slots, Count> MakeIndex(const char (&table)[N]) {
  NameIndex<Slots, Count> index{};
  std::size_t at = 0;
  for (std::size_t i = 0; i < Count; ++i) {
    index.offsets[i] = static_cast<std::uint16_t>(at);
    std::size_t slot = NameHash(table + at) & (Slots - 1);
    while (index.slots[slot]) slot = (slot + 1) & (Slots - 1);
    index.slots[slot] = static_cast<std::uint16_t>(i + 1);
    while (table[at]) ++at;
    ++at;
  }
  if (at != N - 1) throw "the count and the table differ";  // no constant: a compile error
  return index;
}

constexpr auto kBooleanIndex = MakeIndex<128, names::kBooleanCount>(names::kBooleanNames);
constexpr auto kNumberIndex = MakeIndex<128, names::kNumberCount>(names::kNumberNames);
constexpr auto kStringIndex = MakeIndex<1024, names::kStringCount>(names::kStringNames);

// The index of name in a table of NUL-ended names, or -1.
template <std::size_t Slots, std::size_t Count>
int IndexIn(const NameIndex<Slots, Count>& index, const char* table, const char* name) {
  for (std::size_t slot = NameHash(name) & (Slots - 1); index.slots[slot]; slot = (slot + 1) & (Slots - 1)) {
    const int i = index.slots[slot] - 1;
    if (std::strcmp(table + index.offsets[i], name) == 0) return i;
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
  IndexExtendedNames();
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

const char* TerminfoEntry::ExtendedName(size_t i) const {
  const Values& v = extended_;
  if (extendedNameBase_ > v.tableSize) return nullptr;
  return TableString(v.table + extendedNameBase_, v.tableSize - extendedNameBase_, Short(extendedNames_ + 2 * i));
}

void TerminfoEntry::IndexExtendedNames() {
  const Values& v = extended_;
  const size_t count = v.flagCount + v.numberCount + v.stringCount;
  size_t slots = 16;
  while (slots < 2 * count) slots *= 2;
  extendedSlots_.assign(slots, 0);
  for (size_t i = 0; i < count; ++i) {
    const char* n = ExtendedName(i);
    if (!n) continue;
    size_t slot = NameHash(n) & (slots - 1);
    while (extendedSlots_[slot]) slot = (slot + 1) & (slots - 1);
    extendedSlots_[slot] = static_cast<std::uint32_t>(i + 1);
  }
}

int TerminfoEntry::ExtendedIndex(Kind kind, const char* name) const {
  const Values& v = extended_;
  const size_t from = kind == kFlag ? 0 : kind == kNumber ? v.flagCount : v.flagCount + v.numberCount;
  const size_t count = kind == kFlag ? v.flagCount : kind == kNumber ? v.numberCount : v.stringCount;
  const size_t slots = extendedSlots_.size();
  if (slots == 0) return -1;
  for (size_t slot = NameHash(name) & (slots - 1); extendedSlots_[slot]; slot = (slot + 1) & (slots - 1)) {
    const size_t i = extendedSlots_[slot] - 1u;
    if (i < from || i >= from + count) continue;  // a name of another kind
    const char* n = ExtendedName(i);
    if (n && std::strcmp(n, name) == 0) return static_cast<int>(i - from);
  }
  return -1;
}

bool TerminfoEntry::Flag(const char* name) const {
  int i = IndexIn(kBooleanIndex, names::kBooleanNames, name);
  if (i >= 0) return FlagAt(standard_, i);
  i = ExtendedIndex(kFlag, name);
  return i >= 0 && FlagAt(extended_, i);
}

int TerminfoEntry::Number(const char* name) const {
  int i = IndexIn(kNumberIndex, names::kNumberNames, name);
  if (i >= 0) return NumberAt(standard_, i);
  i = ExtendedIndex(kNumber, name);
  return i >= 0 ? NumberAt(extended_, i) : -1;
}

const char* TerminfoEntry::String(const char* name) const {
  int i = IndexIn(kStringIndex, names::kStringNames, name);
  if (i >= 0) return StringAt(standard_, i);
  i = ExtendedIndex(kString, name);
  return i >= 0 ? StringAt(extended_, i) : nullptr;
}

std::vector<std::string> TerminfoEntry::ExtendedNames() const {
  std::vector<std::string> out;
  const Values& v = extended_;
  if (extendedNameBase_ > v.tableSize) return out;
  for (size_t i = 0; i < v.flagCount + v.numberCount + v.stringCount; ++i) {
    const char* n = ExtendedName(i);
    out.emplace_back(n ? n : "");
  }
  return out;
}

}  // namespace oq::platform::terminal
