// The bytes a terminal sends, decoded: keys as a PC keyboard delivers them
// and mouse reports (xterm's X10 and SGR forms), read off one buffer. Each
// run of bytes is a key, a report, the start of something longer (the
// caller waits a little for the rest), or nothing anyone knows (dropped
// whole). Which sequence is which key comes from a KeyTable of the
// terminal's entry (terminal_terminfo.h) and, where the entry names none,
// from xterm's sequences (terminal_keys.h). Free of terminfo, so that tests
// and the fuzzer feed it bytes.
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

// The key sequences of the terminal's entry. No sequence is a prefix of
// another: a key must be told from the start of a longer one by its bytes
// alone.
class KeyTable {
 public:
  struct Entry {
    std::string sequence;
    KeyMeaning meaning;
  };

  // The one rule of which sequence means what. The entry's sequences are
  // taken in their order: of two alike the first stays, and one that is the
  // start of one kept, or starts with one kept, is left out. The keypad's
  // SS3 sequences mean its keys whatever the entry names them
  // (KeypadKey). xterm's sequences (KeyForCsi, KeyForSs3) count only where
  // none of the entry's starts with them (ByRule).
  static KeyTable Build(const std::vector<KeySequence>& fromEntry);

  enum class Match { kNone, kPartial, kFull };
  // Whether bytes[0, n) begin with a sequence of the table (kFull, `found`
  // set) or are the start of one (kPartial).
  Match Find(const char* bytes, size_t n, const Entry** found) const;
  // What the whole control sequence or SS3 bytes[0, n) means by xterm's
  // rule, where no sequence of the table starts with it.
  std::optional<KeyMeaning> ByRule(const char* bytes, size_t n) const;
  size_t Size() const { return entries_.size(); }

 private:
  std::vector<Entry> entries_;  // sorted by sequence
};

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
  size_t TakeAltSequence(const char* p, size_t n, bool final, std::vector<InputEvent>& out) const;
  void Run(bool final, std::vector<InputEvent>& out);

  const KeyTable* table_;
  bool utf8_;
  std::string held_;
  bool skipping_ = false;  // inside a control sequence too long to hold
};

}  // namespace oq::platform::terminal
