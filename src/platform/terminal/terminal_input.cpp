// The terminal's input decoder: one pass over the bytes held, each run taken
// as a table key, a mouse report, a character (plain or after Esc, which is
// Alt), or a control sequence nobody knows. terminal_console.cpp reads the
// bytes and decides how long to wait for the rest of a sequence.
#include "platform/terminal/terminal_input.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string_view>

#include "platform/utf8.h"

namespace oq::platform::terminal {

namespace {

constexpr unsigned char kEsc = 0x1B;
// Only a control sequence grows longer than any key or report: past this,
// the rest of it is skipped instead of held.
constexpr size_t kMaxHeld = 64;
constexpr char32_t kNotAChar = 0xFFFFFFFF;

bool IsParameter(unsigned char c) { return c >= 0x20 && c <= 0x3F; }
bool IsFinal(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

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

enum class Sgr { kReport, kIncomplete, kNotAReport };

// \e[<code;column;row then M (press, motion) or m (release).
Sgr TakeSgrMouse(const unsigned char* p, size_t n, size_t* used, std::vector<InputEvent>& out) {
  long values[3] = {0, 0, 0};
  size_t i = 3;
  for (int k = 0; k < 3; ++k) {
    size_t start = i;
    for (; i < n && p[i] >= '0' && p[i] <= '9'; ++i)
      if (values[k] <= kMaxReportCell) values[k] = values[k] * 10 + (p[i] - '0');
    // One longer than can be held would be dropped if it came in pieces; it
    // is dropped whole too.
    if (i > kMaxHeld) return Sgr::kNotAReport;
    if (i >= n) return Sgr::kIncomplete;
    if (i == start) return Sgr::kNotAReport;
    unsigned char c = p[i++];
    if (k < 2 && c != ';') return Sgr::kNotAReport;
    if (k == 2 && c != 'M' && c != 'm') return Sgr::kNotAReport;
    if (k == 2) {
      PushMouse(values[0], values[1], values[2], c == 'm', out);
      *used = i;
    }
  }
  return Sgr::kReport;
}

}  // namespace

// --- KeyTable ---------------------------------------------------------------

void KeyTable::Add(const std::string& sequence, const std::string& name, bool replaces) {
  if (sequence.empty()) return;
  auto at = std::lower_bound(entries_.begin(), entries_.end(), sequence,
                             [](const Entry& e, const std::string& s) { return e.sequence < s; });
  if (at != entries_.end() && at->sequence.compare(0, sequence.size(), sequence) == 0) {
    if (at->sequence.size() == sequence.size() && replaces) at->name = name;
    return;  // the same, or this one is the start of a longer one
  }
  if (at != entries_.begin() && sequence.compare(0, (at - 1)->sequence.size(), (at - 1)->sequence) == 0) return;
  entries_.insert(at, Entry{sequence, name});
}

KeyTable KeyTable::Build(const std::vector<KeySequence>& fromEntry) {
  // The same choices as Add in turn, without moving the table's entries
  // about for every one: it runs at every start.
  const std::vector<KeySequence> fallbacks = FallbackSequences();
  auto nth = [&](size_t i) -> const KeySequence& {
    return i < fromEntry.size() ? fromEntry[i] : fallbacks[i - fromEntry.size()];
  };
  std::map<std::string_view, size_t> kept;
  for (size_t i = 0; i < fromEntry.size() + fallbacks.size(); ++i) {
    std::string_view s = nth(i).sequence;
    if (s.empty()) continue;
    auto at = kept.lower_bound(s);
    if (at != kept.end() && at->first.substr(0, s.size()) == s) {
      if (at->first.size() == s.size() && nth(i).replaces) at->second = i;
      continue;
    }
    if (at != kept.begin() && s.substr(0, std::prev(at)->first.size()) == std::prev(at)->first) continue;
    kept.emplace_hint(at, s, i);
  }
  KeyTable t;
  t.entries_.reserve(kept.size());
  for (const auto& [sequence, i] : kept) t.entries_.push_back(Entry{std::string(sequence), nth(i).name});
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
      unsigned char c = static_cast<unsigned char>(held_[at]);
      if (IsParameter(c)) {
        ++at;
        continue;
      }
      skipping_ = false;
      if (IsFinal(c)) {
        ++at;
        continue;
      }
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
    size_t used = 0;
    Sgr s = TakeSgrMouse(p, n, &used, out);
    if (s == Sgr::kReport) return used;
    if (s == Sgr::kIncomplete && !final) return 0;
    // Anything else is a control sequence like any other.
  }
  const KeyTable::Entry* e = nullptr;
  KeyTable::Match m = table_->Find(bytes, n, &e);
  if (m == KeyTable::Match::kFull) {
    PushKey(e->Key(), out);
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
  if (p[1] == '[') {
    size_t i = 2;
    while (i < n && IsParameter(p[i])) ++i;
    if (i == n) {
      if (!final) return 0;
      if (n == 2) PushKey(AltKeyForChar('['), out);
      return n;
    }
    if (IsFinal(p[i])) return i + 1;  // a sequence nobody knows
    return i;  // broken off: what broke it is input of its own
  }
  if (p[1] == 'O') {
    if (n == 2) {
      if (!final) return 0;
      PushKey(AltKeyForChar('O'), out);
      return 2;
    }
    if (IsFinal(p[2])) return 3;  // an SS3 key nobody knows
    PushKey(AltKeyForChar('O'), out);
    return 2;
  }
  if (p[1] == kEsc) {
    // Esc before a key's own sequence: the key with Alt.
    const KeyTable::Entry* e = nullptr;
    KeyTable::Match m = table_->Find(bytes + 1, n - 1, &e);
    if (m == KeyTable::Match::kFull) {
      PushKey(e->AltKey(), out);
      return 1 + e->sequence.size();
    }
    if (m == KeyTable::Match::kPartial && !final) return 0;
    PushKey(CharKey(27), out);  // Esc pressed twice: the first one stands alone
    return 1;
  }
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

}  // namespace oq::platform::terminal
