// The bytes a terminal sends, decoded: keys as a PC keyboard delivers them
// and mouse reports (xterm's X10 and SGR forms), read off one buffer. Each
// run of bytes is a key, a report, the start of something longer (the
// caller waits a little for the rest), or nothing anyone knows (dropped
// whole). Which sequence is which key comes from a KeyTable built from the
// terminal's entry (terminal_terminfo.cpp) and the key names of
// terminal_keys.h. Curses-free, so that tests and the fuzzer feed it bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/terminal/terminal_keys.h"

namespace oq::platform::terminal {

// The largest cell a mouse report may name; larger numbers are taken as
// this one, so that no arithmetic on positions can overflow.
constexpr int kMaxReportCell = 1 << 15;

// One mouse report: the pointer's cell (from 1), and what its buttons did.
struct MouseReport {
  enum Action : uint8_t { kMove, kPress, kRelease };
  int column = 1, row = 1;
  Action action = kMove;
  // 0 left, 1 middle, 2 right; -1 where the report names none (an X10
  // release, which stands for every button).
  int button = -1;
};

struct InputEvent {
  enum Kind : uint8_t { kKey, kMouse };
  Kind kind = kKey;
  KeyStroke key;
  MouseReport mouse;
};

// The escape sequences of the keys. No sequence is a prefix of another: a
// key must be told from the start of a longer one by its bytes alone.
class KeyTable {
 public:
  struct Entry {
    std::string sequence;
    std::string name;
    // The key, looked up only when it is typed: a start builds the whole
    // table. Nothing: known, and swallowed.
    std::optional<KeyStroke> Key() const { return KeyForName(name); }
    std::optional<KeyStroke> AltKey() const { return AltKeyForName(name); }  // with an Esc before it
  };

  // A sequence by its key's name (KeyForName). One that clashes with a
  // sequence already there (the same, a prefix of it, or it a prefix of
  // this one) is left out, unless `replaces` and it is the same sequence.
  void Add(const std::string& sequence, const std::string& name, bool replaces = false);
  // The entries of the running terminal first, then FallbackSequences().
  static KeyTable Build(const std::vector<KeySequence>& fromEntry);

  enum class Match { kNone, kPartial, kFull };
  // Whether bytes[0, n) begin with a sequence of the table (kFull, `found`
  // set) or are the start of one (kPartial).
  Match Find(const char* bytes, size_t n, const Entry** found) const;
  size_t Size() const { return entries_.size(); }

 private:
  std::vector<Entry> entries_;  // sorted by sequence
};

// The key sequences the running terminal's entry names (curses set up),
// each by the name KeyForName takes.
std::vector<KeySequence> LoadKeySequences();

class InputDecoder {
 public:
  // table: not owned, outlives the decoder. utf8: characters arrive in
  // UTF-8, else one byte each (Latin-1).
  InputDecoder(const KeyTable* table, bool utf8) : table_(table), utf8_(utf8) {}

  // Takes bytes as they were read; what they complete is appended to out.
  void Feed(const char* bytes, size_t n, std::vector<InputEvent>& out);
  // Nothing more came in time: a held Esc is a key of its own, Esc O and
  // Esc [ are Alt-O and Alt-[, anything longer that was cut short is dropped.
  void Idle(std::vector<InputEvent>& out);
  // Bytes are held that may be the start of a longer sequence: the caller
  // should wait a little for the rest before calling Idle.
  bool Pending() const { return !held_.empty() || skipping_; }
  void Reset();

 private:
  size_t Take(const char* p, size_t n, bool final, std::vector<InputEvent>& out) const;
  size_t TakeEscape(const char* p, size_t n, bool final, std::vector<InputEvent>& out) const;
  void Run(bool final, std::vector<InputEvent>& out);

  const KeyTable* table_;
  bool utf8_;
  std::string held_;
  bool skipping_ = false;  // inside a control sequence too long to hold
};

}  // namespace oq::platform::terminal
