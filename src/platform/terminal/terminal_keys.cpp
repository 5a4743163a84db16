// The key vocabulary of the terminal console: terminfo capabilities, xterm's
// sequences and characters to PC keystrokes. terminal_input.cpp finds them
// in the bytes.
#include "platform/terminal/terminal_keys.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/terminal/terminal_sequences.h"
#include "platform/text_screen.h"

namespace oq::platform::terminal {

namespace {

// The grey keys in their PC forms. Shift gives the plain scan code, as on
// the PC keyboard; Ctrl and Alt give the enhanced keyboard's own codes, most
// of which the key-code table then drops.
enum Grey : uint8_t { kUp, kDown, kLeft, kRight, kHome, kEnd, kPageUp, kPageDown, kInsert, kDelete };
constexpr struct {
  const char* stem;  // of terminfo's names: kLFT Shift-Left, kLFT3 Alt-Left, kLFT5 Ctrl-Left...
  uint8_t plain, ctrl, alt;
} kGrey[] = {
    {"kUP", 72, 141, 152},  {"kDN", 80, 145, 160},  {"kLFT", 75, 115, 155}, {"kRIT", 77, 116, 157},
    {"kHOM", 71, 119, 151}, {"kEND", 79, 117, 159}, {"kPRV", 73, 132, 153}, {"kNXT", 81, 118, 161},
    {"kIC", 82, 146, 162},  {"kDC", 83, 147, 163},
};

// With xterm's modifier parameter: 1 + (Shift 1 | Alt 2 | Ctrl 4). Only the
// unmodified key has an Alt form after an Esc.
KeyMeaning GreyKey(Grey g, int modifier) {
  KeyMeaning m;
  switch (modifier) {
    case 1:
    case 2:
      m.key = ExtendedKey(kGrey[g].plain);
      break;
    case 3:
    case 4:
      m.key = ExtendedKey(kGrey[g].alt);
      break;
    case 5:
    case 6:
      m.key = ExtendedKey(kGrey[g].ctrl);
      break;
    default:  // Ctrl-Alt: nothing on a PC
      break;
  }
  if (modifier == 1) m.alt = ExtendedKey(kGrey[g].alt);
  return m;
}

// Scan codes of F1..F12 in the PC's four groups (F11 and F12 came later and
// were numbered apart).
uint8_t FunctionScan(int n, int group) {
  static constexpr uint8_t kFirst[4] = {59, 84, 94, 104};  // plain, Shift, Ctrl, Alt
  static constexpr uint8_t kF11[4] = {133, 135, 137, 139};
  if (n <= 10) return static_cast<uint8_t>(kFirst[group] + n - 1);
  return static_cast<uint8_t>(kF11[group] + n - 11);
}

// Fn with xterm's modifier, where terminfo has a name for it (kf1 to kf63):
// Ctrl-Alt has none, and Alt-Shift ends at F3.
std::optional<KeyMeaning> FunctionKey(int n, int modifier) {
  // The PC's group (plain, Shift, Ctrl, Alt) of each modifier.
  static constexpr int kGroup[9] = {-1, 0, 1, 3, 3, 2, 2, -1, -1};
  if (modifier < 1 || modifier > 8 || kGroup[modifier] < 0 || (modifier == 4 && n > 3)) return std::nullopt;
  KeyMeaning m;
  m.key = ExtendedKey(FunctionScan(n, kGroup[modifier]));
  if (modifier == 1) m.alt = ExtendedKey(FunctionScan(n, 3));
  return m;
}

// Keys that only ever come plain: another name for a grey key, and the like.
KeyMeaning Only(KeyStroke key) { return KeyMeaning{key, std::nullopt}; }

std::vector<KeyCapability> BuildCapabilities() {
  std::vector<KeyCapability> caps;
  caps.reserve(160);
  auto add = [&caps](const char* name, KeyMeaning meaning) {
    KeyCapability c{};
    std::snprintf(c.name, sizeof c.name, "%s", name);
    c.meaning = meaning;
    caps.push_back(c);
  };
  static constexpr struct {
    const char* plain;
    const char* shifted;
  } kGreyNames[] = {
      {"kcuu1", "kri"}, {"kcud1", "kind"}, {"kcub1", "kLFT"}, {"kcuf1", "kRIT"}, {"khome", "kHOM"},
      {"kend", "kEND"}, {"kpp", "kPRV"},   {"knp", "kNXT"},   {"kich1", "kIC"},  {"kdch1", "kDC"},
  };
  for (int g = 0; g < 10; ++g) add(kGreyNames[g].plain, GreyKey(static_cast<Grey>(g), 1));
  for (int g = 0; g < 10; ++g) add(kGreyNames[g].shifted, GreyKey(static_cast<Grey>(g), 2));
  // The keypad's corners and centre, and the vt220 pair that some entries
  // use for Home and End.
  add("ka1", Only(ExtendedKey(71)));
  add("ka3", Only(ExtendedKey(73)));
  add("kb2", KeyMeaning{});
  add("kc1", Only(ExtendedKey(79)));
  add("kc3", Only(ExtendedKey(81)));
  add("kfnd", Only(ExtendedKey(71)));
  add("kslt", Only(ExtendedKey(79)));
  add("kcbt", Only(ExtendedKey(15)));  // Shift-Tab
  add("kbs", Only(CharKey(8)));
  add("kent", Only(CharKey(13)));  // the keypad's Enter
  static constexpr int kModifierOfBlock[6] = {1, 2, 5, 6, 3, 4};
  for (int fn = 1; fn <= 63; ++fn) {
    char name[6];
    std::snprintf(name, sizeof name, "kf%d", fn);
    add(name, *FunctionKey((fn - 1) % 12 + 1, kModifierOfBlock[(fn - 1) / 12]));
  }
  // The other modified grey keys exist only as extended names: kUP is
  // Shift-Up, kLFT5 Ctrl-Left.
  add("kUP", GreyKey(kUp, 2));
  add("kDN", GreyKey(kDown, 2));
  for (int g = 0; g < 10; ++g) {
    for (int modifier = 3; modifier <= 8; ++modifier) {
      char name[6];
      std::snprintf(name, sizeof name, "%s%d", kGrey[g].stem, modifier);
      add(name, GreyKey(static_cast<Grey>(g), modifier));
    }
  }
  return caps;
}

// The grey keys that the editing block's \e[<n>~ numbers.
constexpr Grey kTildeGrey[8] = {kHome, kInsert, kDelete, kEnd, kPageUp, kPageDown, kHome, kEnd};
// F5..F12 as \e[<n>~ (16 and 22 were left out when they were numbered).
constexpr int kTildeFunction[8] = {15, 17, 18, 19, 20, 21, 23, 24};

// The grey key or function key of a final byte, \e[A or \eOP.
std::optional<KeyMeaning> LetterKey(char final, int modifier, bool ss3) {
  static constexpr char kGreyFinals[] = "ABCDHF";
  static constexpr Grey kGreyOfFinal[] = {kUp, kDown, kRight, kLeft, kHome, kEnd};
  if (const char* at = std::strchr(kGreyFinals, final); at && final)
    return GreyKey(kGreyOfFinal[at - kGreyFinals], modifier);
  // Unmodified, F1 to F4 come as SS3 only.
  if (final >= 'P' && final <= 'S' && (ss3 || modifier > 1)) return FunctionKey(final - 'P' + 1, modifier);
  return std::nullopt;
}

// The character each Alt-letter's scan code belongs to, by row of the keyboard.
constexpr struct {
  const char* keys;
  uint8_t first;
} kAltRows[] = {
    {"qwertyuiop[]", 16},
    {"asdfghjkl;'`", 30},
    {"zxcvbnm,./", 44},
    {"1234567890-=", 120},
};

// CP437 byte of a Unicode character in the upper half of the code page.
std::optional<uint8_t> Cp437FromUnicode(char32_t ch) {
  static const std::array<char32_t, 128> upper = [] {
    std::array<char32_t, 128> t{};
    for (int i = 0; i < 128; ++i) t[i] = Cp437ToUnicode(static_cast<uint8_t>(128 + i));
    return t;
  }();
  for (int i = 0; i < 128; ++i)
    if (upper[i] == ch) return static_cast<uint8_t>(128 + i);
  return std::nullopt;
}

}  // namespace

const std::vector<KeyCapability>& KeyCapabilities() {
  static const std::vector<KeyCapability> caps = BuildCapabilities();
  return caps;
}

std::optional<KeyMeaning> KeyForCapability(std::string_view name) {
  for (const KeyCapability& c : KeyCapabilities())
    if (name == c.name) return c.meaning;
  return std::nullopt;
}

std::vector<KeySequence> EntryKeys(const std::function<std::string(const char*)>& lookup) {
  std::vector<KeySequence> keys;
  keys.reserve(160);
  for (const KeyCapability& c : KeyCapabilities()) {
    std::string s = lookup(c.name);
    if (!s.empty()) keys.push_back({std::move(s), c.meaning});
  }
  return keys;
}

std::optional<KeyMeaning> KeyForCsi(std::string_view parameters, char final) {
  int numbers[2] = {0, 0};
  int count = 0;
  bool plain = true;
  int total = EachNumber(parameters, [&](std::string_view digits) {
    // No key's number has more than two digits or a leading zero.
    if (count == 2 || digits.size() > 2 || (digits.size() == 2 && digits[0] == '0')) {
      plain = false;
      return;
    }
    numbers[count++] = digits.size() == 1 ? digits[0] - '0' : (digits[0] - '0') * 10 + (digits[1] - '0');
  });
  if (total < 0 || !plain) return std::nullopt;
  int modifier = 1;
  if (count == 2) {
    modifier = numbers[1];
    if (modifier < 2 || modifier > 8) return std::nullopt;
  }
  if (final == '~') {
    if (count == 0) return std::nullopt;
    int n = numbers[0];
    if (n >= 1 && n <= 8) return GreyKey(kTildeGrey[n - 1], modifier);
    // F1 to F4 this way come unmodified only: a terminal that sends them
    // modified does so as \e[1;2P.
    if (n >= 11 && n <= 14) return count == 1 ? FunctionKey(n - 10, 1) : std::nullopt;
    for (int i = 0; i < 8; ++i)
      if (n == kTildeFunction[i]) return FunctionKey(i + 5, modifier);
    return std::nullopt;
  }
  // A letter comes alone, or modified after a 1: \e[A, \e[1;5A.
  if (count == 1 || (count == 2 && numbers[0] != 1)) return std::nullopt;
  if (final == 'Z') return count == 0 ? std::optional<KeyMeaning>(Only(ExtendedKey(15))) : std::nullopt;
  return LetterKey(final, modifier, false);
}

// Each way the parameters may go on is tried against KeyForCsi itself, so
// that the two cannot disagree: more digits, or a ';' and a modifier.
bool MayBecomeXtermKey(std::string_view start) {
  if (start.empty() || start[0] != kEsc) return false;
  if (start.size() == 1) return true;
  if (start[1] == 'O') return start.size() == 2;
  if (start[1] != '[') return false;
  auto anyFinal = [](const std::string& parameters) {
    for (char f : std::string_view("ABCDFHPQRSZ~"))
      if (KeyForCsi(parameters, f)) return true;
    return false;
  };
  std::string body(start.substr(2));
  size_t semi = body.find(';');
  if (semi == std::string::npos) {
    if (body.size() > 2) return false;
    if (body.empty() || anyFinal(body)) return true;
    for (char d = '0'; d <= '9'; ++d)
      if (anyFinal(body + d)) return true;
    for (char m = '2'; m <= '8'; ++m)
      if (anyFinal(body + ';' + m)) return true;
    return false;
  }
  std::string modifier = body.substr(semi + 1);
  if (modifier.size() > 1) return false;
  if (modifier.size() == 1) return anyFinal(body);
  for (char m = '2'; m <= '8'; ++m)
    if (anyFinal(body + m)) return true;
  return false;
}

std::optional<KeyMeaning> KeyForSs3(char final) {
  if (auto k = KeypadKey(final)) return k;
  return LetterKey(final, 1, true);
}

std::optional<KeyMeaning> KeypadKey(char final) {
  static constexpr struct {
    char final, ch;
  } kKeypad[] = {
      {'M', 13},  {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'}, {'n', '.'}, {'o', '/'}, {'p', '0'}, {'q', '1'},
      {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'}, {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'}, {'X', '='},
  };
  for (const auto& k : kKeypad)
    if (k.final == final) return Only(CharKey(static_cast<uint8_t>(k.ch)));
  return std::nullopt;
}

std::optional<KeyStroke> KeyForChar(char32_t ch) {
  // Terminals send DEL for Backspace; where they do, ^H is what Ctrl-Backspace
  // (and Ctrl-H) sends, and the PC gives 127 for Ctrl-Backspace. Where the
  // terminal's Backspace is ^H, its entry names it (kbs) and a bare ^H never
  // reaches us.
  if (ch == 127) return CharKey(8);
  if (ch == 8) return CharKey(127);
  if (ch == 0) return ExtendedKey(3);  // Ctrl-@, the PC's Ctrl-2
  if (ch < 128) return CharKey(static_cast<uint8_t>(ch));
  if (auto b = Cp437FromUnicode(ch)) return CharKey(*b);
  return std::nullopt;
}

std::optional<KeyStroke> AltKeyForChar(char32_t ch) {
  if (ch == 8 || ch == 127) return ExtendedKey(14);  // Alt-Backspace
  if (ch == 9) return ExtendedKey(165);              // Alt-Tab
  if (ch == 13) return ExtendedKey(28);              // Alt-Enter
  if (ch >= 'A' && ch <= 'Z') ch = ch - 'A' + 'a';   // Alt-Shift-X is Alt-X on a PC
  if (ch < 32 || ch > 126) return std::nullopt;
  for (const auto& row : kAltRows) {
    const char* at = std::strchr(row.keys, static_cast<char>(ch));
    if (at) return ExtendedKey(static_cast<uint8_t>(row.first + (at - row.keys)));
  }
  if (ch == '\\') return ExtendedKey(43);
  return std::nullopt;
}

}  // namespace oq::platform::terminal
