// A compiled terminfo entry (term(5)), found and read as ncurses finds and
// reads it, without ncurses: the standard capabilities by their names and
// the extended ones (XM, Ss, kUP5 ...) that an entry names itself.
//
// The file is outside input, and so is the TERM that names it: every count
// and offset is checked against the bytes read, and a damaged file is no
// entry or, where only a value is out of place, an absent capability.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace oq::platform::terminal {

// The variables %P[A-Z] sets and %g[A-Z] reads: kept with the entry from
// one string evaluated to the next, as terminfo has them.
struct StaticParamVars {
  int value[26] = {};
};

class TerminfoEntry {
 public:
  // The entry's file read and parsed; nullptr where it is damaged.
  static std::unique_ptr<TerminfoEntry> Parse(std::vector<char> bytes);

  // The entry of the terminal type named, looked for where ncurses looks;
  // nullptr where there is none (or the name could open another path).
  static std::unique_ptr<TerminfoEntry> Find(const char* term);

  // What a capability of the name holds: false, -1 and nullptr where the
  // entry lacks it (or cancels it, or holds it as another kind).
  bool Flag(const char* name) const;
  int Number(const char* name) const;
  const char* String(const char* name) const;

  // The names the entry gives its own capabilities, booleans, numbers and
  // strings in that order.
  std::vector<std::string> ExtendedNames() const;

  const std::shared_ptr<StaticParamVars>& Statics() const { return statics_; }

 private:
  enum Kind { kFlag, kNumber, kString };

  // A section of values: where it starts in the file and how many.
  struct Values {
    size_t flags = 0, flagCount = 0;
    size_t numbers = 0, numberCount = 0;
    size_t strings = 0, stringCount = 0;
    size_t table = 0, tableSize = 0;
  };

  TerminfoEntry() = default;
  bool ParseExtended(size_t at);
  // The index among the extended capabilities of that kind, or -1.
  int ExtendedIndex(Kind kind, const char* name) const;
  // The name of the i-th extended capability (all kinds in turn), or nullptr.
  const char* ExtendedName(size_t i) const;
  void IndexExtendedNames();
  bool FlagAt(const Values& v, size_t i) const;
  int NumberAt(const Values& v, size_t i) const;
  const char* StringAt(const Values& v, size_t i) const;
  int Short(size_t at) const;
  const char* TableString(size_t table, size_t tableSize, int offset) const;

  std::vector<char> bytes_;
  size_t numberWidth_ = 2;
  Values standard_;
  Values extended_;
  size_t extendedNames_ = 0;     // the name offsets
  size_t extendedNameBase_ = 0;  // where names start in the extended table
  std::vector<std::uint32_t> extendedSlots_;  // 1 + a name's index by its hash; 0 where none
  std::shared_ptr<StaticParamVars> statics_ = std::make_shared<StaticParamVars>();
};

// The file the entry of term would be read from ("" where none is): the
// directories of $TERMINFO, ~/.terminfo, $TERMINFO_DIRS and the system's,
// each by the first character of the name or its two hex digits.
std::string FindTerminfoFile(const char* term);

// The standard capability names of a kind (0 booleans, 1 numbers, 2
// strings) in the order of a compiled entry.
std::vector<std::string> StandardCapabilityNames(int kind);

}  // namespace oq::platform::terminal
