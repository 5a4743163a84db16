// The terminal's input decoder: one pass over the bytes held, each run taken
// as a key of the entry, a mouse report, a key of xterm's sequences, a
// character (plain or after Esc, which is Alt), or a control sequence nobody
// knows. Where a sequence ends is the scanner's of terminal_sequences.h.
// terminal_console.cpp reads the bytes and decides how long to wait for the
// rest of a sequence.
#include "platform/terminal/terminal_input.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/terminal/terminal_sequences.h"
#include "platform/utf8.h"

namespace oq::platform::terminal {

namespace {

// Only a control sequence grows longer than any key or report: past this,
// the rest of it is skipped instead of held.
constexpr size_t kMaxHeld = 64;
constexpr char32_t kNotAChar = 0xFFFFFFFF;

void PushKey(std::optional<KeyStroke> key, std::vector<InputEvent>& out) {
  if (!key) return;
  InputEvent e;
  e.kind = InputEvent::kKey;
  e.key = *key;
  out.push_back(e);
}

// A button code of xterm's reports: the low two bits name the button (3: a
// release of whichever), 32 marks motion, 64 and 128 the wheel and the
// buttons beyond three, which move nothing here.
void PushMouse(long code, long column, long row, bool release, std::vector<InputEvent>& out) {
  if (code < 0) return;
  InputEvent e;
  e.kind = InputEvent::kMouse;
  MouseReport& r = e.mouse;
  r.column = static_cast<int>(std::clamp<long>(column, 1, kMaxReportCell));
  r.row = static_cast<int>(std::clamp<long>(row, 1, kMaxReportCell));
  int low = static_cast<int>(code & 3);
  if ((code & (32 | 64 | 128)) != 0) {
    r.action = MouseReport::kMove;
  } else if (release || low == 3) {
    r.action = MouseReport::kRelease;
    r.button = low == 3 ? -1 : low;
  } else {
    r.action = MouseReport::kPress;
    r.button = low;
  }
  out.push_back(e);
}

// The character at p: its length, or 0 when it is cut short. A byte that
// starts no character is one of its own, kNotAChar.
size_t DecodeChar(const unsigned char* p, size_t n, bool utf8, char32_t* ch) {
  if (!utf8) {
    *ch = p[0];
    return 1;
  }
  const Utf8Char c = DecodeUtf8(p, n);
  if (c.status == Utf8Char::kCutShort) return 0;
  *ch = c.status == Utf8Char::kChar ? c.value : kNotAChar;
  return c.status == Utf8Char::kChar ? c.length : 1;
}

// \e[<code;column;row then M (press, motion) or m (release), no longer
// than can be held: one longer would be dropped if it came in pieces, so it
// is dropped whole too. Numbers past the largest cell stop growing.
bool TakeSgrMouse(std::string_view sequence, std::vector<InputEvent>& out) {
  ControlSequence c;
  if (sequence.size() > kMaxHeld + 1 || !ParseControl(sequence, &c)) return false;
  if (c.marker != '<' || !c.intermediates.empty() || (c.final != 'M' && c.final != 'm')) return false;
  long values[3] = {0, 0, 0};
  int k = 0;
  int count = EachNumber(c.parameters, [&](std::string_view digits) {
    if (k == 3) return;
    for (char d : digits)
      if (values[k] <= kMaxReportCell) values[k] = values[k] * 10 + (d - '0');
    ++k;
  });
  if (count != 3) return false;
  PushMouse(values[0], values[1], values[2], c.final == 'm', out);
  return true;
}

}  // namespace

// --- KeyTable ---------------------------------------------------------------

KeyTable KeyTable::Build(const std::vector<KeySequence>& fromEntry) {
  // Each sequence is checked against its neighbours among those kept, which
  // are prefix-free, without moving the table's entries about for every one:
  // the kept are indices, sorted by their sequences, in one allocation.
  std::vector<size_t> kept;
  kept.reserve(fromEntry.size());
  auto sequenceOf = [&fromEntry](size_t i) { return std::string_view(fromEntry[i].sequence); };
  for (size_t i = 0; i < fromEntry.size(); ++i) {
    std::string_view s = fromEntry[i].sequence;
    if (s.empty()) continue;
    auto at = std::lower_bound(kept.begin(), kept.end(), s,
                               [&sequenceOf](size_t k, std::string_view v) { return sequenceOf(k) < v; });
    if (at != kept.end() && sequenceOf(*at).substr(0, s.size()) == s) continue;  // the same, or the start of one kept
    if (at != kept.begin() && s.substr(0, sequenceOf(*(at - 1)).size()) == sequenceOf(*(at - 1))) continue;
    kept.insert(at, i);
  }
  KeyTable t;
  t.entries_.reserve(kept.size());
  for (size_t i : kept) {
    std::string_view sequence = sequenceOf(i);
    KeyMeaning meaning = fromEntry[i].meaning;
    if (sequence.size() == 3 && sequence[0] == kEsc && sequence[1] == 'O')
      if (auto keypad = KeypadKey(sequence[2])) meaning = *keypad;
    t.entries_.push_back(Entry{std::string(sequence), meaning});
  }
  return t;
}

KeyTable::Match KeyTable::Find(const char* bytes, size_t n, const Entry** found) const {
  std::string_view have(bytes, n);
  auto at = std::lower_bound(entries_.begin(), entries_.end(), have,
                             [](const Entry& e, std::string_view s) { return std::string_view(e.sequence) < s; });
  // What starts with the bytes sorts right after them; what they start
  // with, right before (no sequence being the start of another).
  if (at != entries_.end() && std::string_view(at->sequence).substr(0, n) == have) {
    if (at->sequence.size() > n) return Match::kPartial;
    *found = &*at;
    return Match::kFull;
  }
  if (at != entries_.begin()) {
    const Entry& before = *(at - 1);
    if (have.substr(0, before.sequence.size()) == before.sequence) {
      *found = &before;
      return Match::kFull;
    }
  }
  return Match::kNone;
}

std::optional<KeyMeaning> KeyTable::ByRule(const char* bytes, size_t n) const {
  const Entry* e = nullptr;
  if (Find(bytes, n, &e) != Match::kNone) return std::nullopt;
  ControlSequence c;
  if (!ParseControl(std::string_view(bytes, n), &c)) return std::nullopt;
  if (c.introducer == 'O') return KeyForSs3(c.final);
  if (c.marker || !c.intermediates.empty()) return std::nullopt;
  return KeyForCsi(c.parameters, c.final);
}

// --- InputDecoder -------------------------------------------------------------

void InputDecoder::Reset() {
  held_.clear();
  skipping_ = false;
}

void InputDecoder::Feed(const char* bytes, size_t n, std::vector<InputEvent>& out) {
  held_.append(bytes, n);
  Run(false, out);
}

void InputDecoder::Idle(std::vector<InputEvent>& out) {
  skipping_ = false;
  Run(true, out);
  held_.clear();
}

void InputDecoder::Run(bool final, std::vector<InputEvent>& out) {
  size_t at = 0;
  while (at < held_.size()) {
    if (skipping_) {
      SequenceExtent rest = ScanControlRest(std::string_view(held_).substr(at));
      at += rest.length;
      skipping_ = rest.status == SequenceExtent::kOpen;
      continue;
    }
    size_t used = Take(held_.data() + at, held_.size() - at, final, out);
    if (used == 0) break;
    at += used;
  }
  held_.erase(0, at);
  if (held_.size() > kMaxHeld) {
    held_.clear();
    skipping_ = true;
  }
}

size_t InputDecoder::Take(const char* bytes, size_t n, bool final, std::vector<InputEvent>& out) const {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
  // Mouse reports first: their bytes are numbers, not keys.
  if (p[0] == kEsc && n >= 3 && p[1] == '[' && p[2] == 'M') {
    // An X10 report: three raw bytes follow, each 32 more than its number.
    if (n < 6) return final ? n : 0;
    PushMouse(long{p[3]} - 32, long{p[4]} - 32, long{p[5]} - 32, false, out);
    return 6;
  }
  if (p[0] == kEsc && n >= 3 && p[1] == '[' && p[2] == '<') {
    SequenceExtent s = ScanEscape(std::string_view(bytes, n));
    if (s.status == SequenceExtent::kOpen && !final) return 0;
    if (s.status == SequenceExtent::kComplete && TakeSgrMouse(std::string_view(bytes, s.length), out)) return s.length;
    // Anything else is a control sequence like any other.
  }
  const KeyTable::Entry* e = nullptr;
  KeyTable::Match m = table_->Find(bytes, n, &e);
  if (m == KeyTable::Match::kFull) {
    PushKey(e->meaning.key, out);
    return e->sequence.size();
  }
  if (m == KeyTable::Match::kPartial && !final) return 0;
  if (p[0] == kEsc) return TakeEscape(bytes, n, final, out);
  char32_t ch = 0;
  size_t length = DecodeChar(p, n, utf8_, &ch);
  if (length == 0) return final ? n : 0;
  if (ch != kNotAChar) PushKey(KeyForChar(ch), out);
  return length;
}

// An Esc that begins no key of the table nor a report.
size_t InputDecoder::TakeEscape(const char* bytes, size_t n, bool final, std::vector<InputEvent>& out) const {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
  if (n == 1) {
    if (!final) return 0;
    PushKey(CharKey(27), out);
    return 1;
  }
  if (p[1] == '[' || p[1] == 'O') {
    SequenceExtent s = ScanEscape(std::string_view(bytes, n));
    switch (s.status) {
      case SequenceExtent::kOpen:
        if (!final) return 0;
        if (n == 2) PushKey(AltKeyForChar(p[1]), out);  // Esc [ or Esc O alone: Alt-[, Alt-O
        return n;
      case SequenceExtent::kComplete:
        if (auto k = table_->ByRule(bytes, s.length)) PushKey(k->key, out);  // else a sequence nobody knows
        return s.length;
      case SequenceExtent::kBroken:
        // What broke it is input of its own; an SS3 that never came was Alt-O.
        if (p[1] == 'O') PushKey(AltKeyForChar('O'), out);
        return s.length;
    }
  }
  if (p[1] == kEsc) return TakeAltSequence(bytes, n, final, out);
  char32_t ch = 0;
  size_t length = DecodeChar(p + 1, n - 1, utf8_, &ch);
  if (length == 0) {
    if (!final) return 0;
    PushKey(CharKey(27), out);
    return 1;
  }
  if (ch != kNotAChar) PushKey(AltKeyForChar(ch), out);
  return 1 + length;
}

// Esc before a key's own sequence: the key with Alt. Esc pressed twice, or
// before anything else that begins with Esc: the first one stands alone.
size_t InputDecoder::TakeAltSequence(const char* bytes, size_t n, bool final, std::vector<InputEvent>& out) const {
  const KeyTable::Entry* e = nullptr;
  KeyTable::Match m = table_->Find(bytes + 1, n - 1, &e);
  if (m == KeyTable::Match::kFull) {
    PushKey(e->meaning.alt, out);
    return 1 + e->sequence.size();
  }
  if (m == KeyTable::Match::kPartial && !final) return 0;
  if (n == 2 || bytes[2] == '[' || bytes[2] == 'O') {
    SequenceExtent s = ScanEscape(std::string_view(bytes + 1, n - 1));
    if (s.status == SequenceExtent::kComplete) {
      if (auto k = table_->ByRule(bytes + 1, s.length)) {
        PushKey(k->alt, out);
        return 1 + s.length;
      }
    } else if (s.status == SequenceExtent::kOpen && !final && MayBecomeXtermKey(std::string_view(bytes + 1, n - 1))) {
      return 0;
    }
  }
  PushKey(CharKey(27), out);
  return 1;
}

}  // namespace oq::platform::terminal
