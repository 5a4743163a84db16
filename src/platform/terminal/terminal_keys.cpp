// The key tables of the terminal console: key names and Esc-prefixed
// characters to PC keystrokes. terminal_input.cpp finds them in the bytes;
// which of these keystrokes a screen sees is decided later, by the key-code
// table of tui/keyboard.
#include "platform/terminal/terminal_keys.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/text_screen.h"

namespace oq::platform::terminal {

namespace {

// The grey keys in their four PC forms. Shift gives the plain scan code, as
// on the PC keyboard; Ctrl and Alt give the enhanced keyboard's own codes,
// most of which the key-code table then drops.
struct NavKey {
  const char* curses;   // unmodified, e.g. KEY_LEFT
  const char* shifted;  // curses' own name of the shifted key
  const char* ext;      // stem of the extended names: kLFT3 Alt, kLFT5 Ctrl...
  uint8_t plain, ctrl, alt;
};
constexpr NavKey kNavKeys[] = {
    {"KEY_UP", "KEY_SR", "kUP", 72, 141, 152},
    {"KEY_DOWN", "KEY_SF", "kDN", 80, 145, 160},
    {"KEY_LEFT", "KEY_SLEFT", "kLFT", 75, 115, 155},
    {"KEY_RIGHT", "KEY_SRIGHT", "kRIT", 77, 116, 157},
    {"KEY_HOME", "KEY_SHOME", "kHOM", 71, 119, 151},
    {"KEY_END", "KEY_SEND", "kEND", 79, 117, 159},
    {"KEY_PPAGE", "KEY_SPREVIOUS", "kPRV", 73, 132, 153},
    {"KEY_NPAGE", "KEY_SNEXT", "kNXT", 81, 118, 161},
    {"KEY_IC", "KEY_SIC", "kIC", 82, 146, 162},
    {"KEY_DC", "KEY_SDC", "kDC", 83, 147, 163},
};

// Other names for grey keys: the keypad's corners, and the vt220 pair that
// some entries use for Home and End.
struct Alias {
  const char* name;
  uint8_t scan;
};
constexpr Alias kAliases[] = {
    {"KEY_A1", 71}, {"KEY_A3", 73}, {"KEY_C1", 79}, {"KEY_C3", 81}, {"KEY_FIND", 71}, {"KEY_SELECT", 79},
};

// The keypad in application mode, which keypad(TRUE) switches on: DEC's SS3
// forms, giving what a PC keypad with Num Lock gives (its Enter is 13).
struct KeypadKey {
  char final;  // of \eO<final>
  char ch;
  const char* name;
};
constexpr KeypadKey kKeypad[] = {
    {'M', 13, "KP_ENTER"}, {'j', '*', "KP_*"}, {'k', '+', "KP_+"}, {'l', ',', "KP_,"}, {'m', '-', "KP_-"},
    {'n', '.', "KP_."},    {'o', '/', "KP_/"}, {'p', '0', "KP_0"}, {'q', '1', "KP_1"}, {'r', '2', "KP_2"},
    {'s', '3', "KP_3"},    {'t', '4', "KP_4"}, {'u', '5', "KP_5"}, {'v', '6', "KP_6"}, {'w', '7', "KP_7"},
    {'x', '8', "KP_8"},    {'y', '9', "KP_9"}, {'X', '=', "KP_="},
};

// Scan codes of F1..F12 in the PC's four groups (F11 and F12 came later and
// were numbered apart).
uint8_t FunctionScan(int n, int group) {
  static constexpr uint8_t kFirst[4] = {59, 84, 94, 104};   // plain, Shift, Ctrl, Alt
  static constexpr uint8_t kF11[4] = {133, 135, 137, 139};
  if (n <= 10) return static_cast<uint8_t>(kFirst[group] + n - 1);
  return static_cast<uint8_t>(kF11[group] + n - 11);
}

// curses numbers F1..F12 with Shift as F13..F24, Ctrl F25..F36, Ctrl-Shift
// F37..F48, Alt F49..F60, Alt-Shift F61..F63. A PC has no Ctrl-Shift or
// Alt-Shift function keys; Ctrl and Alt win there, as on its keyboard.
std::optional<KeyStroke> FunctionKey(int fn) {
  if (fn < 1 || fn > 63) return std::nullopt;
  int n = (fn - 1) % 12 + 1;
  static constexpr int kGroupOfBlock[6] = {0, 1, 2, 2, 3, 3};
  return ExtendedKey(FunctionScan(n, kGroupOfBlock[(fn - 1) / 12]));
}

// "KEY_F(12)" -> 12, anything else -> 0.
int FunctionNumber(const std::string& name) {
  if (name.size() < 8 || name.compare(0, 6, "KEY_F(") != 0 || name.back() != ')') return 0;
  int n = 0;
  for (size_t i = 6; i + 1 < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9' || n > 99) return 0;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

const NavKey* FindNavKey(const std::string& name, int* modifier) {
  for (const NavKey& k : kNavKeys) {
    if (name == k.curses) {
      *modifier = 1;
      return &k;
    }
    if (name == k.shifted) {
      *modifier = 2;
      return &k;
    }
    size_t stem = std::strlen(k.ext);
    if (name.compare(0, stem, k.ext) != 0) continue;
    if (name.size() == stem) {  // the bare extended name is the shifted key
      *modifier = 2;
      return &k;
    }
    if (name.size() == stem + 1 && name[stem] >= '2' && name[stem] <= '8') {
      *modifier = name[stem] - '0';
      return &k;
    }
  }
  return nullptr;
}

// xterm's modifier parameter: 1 + (Shift 1 | Alt 2 | Ctrl 4).
std::optional<KeyStroke> NavKeyWith(const NavKey& k, int modifier) {
  switch (modifier) {
    case 1:
    case 2:
      return ExtendedKey(k.plain);
    case 3:
    case 4:
      return ExtendedKey(k.alt);
    case 5:
    case 6:
      return ExtendedKey(k.ctrl);
    default:  // Ctrl-Alt: nothing on a PC
      return std::nullopt;
  }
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

std::vector<KeySequence> BuildFallbacks() {
  std::vector<KeySequence> seqs;
  seqs.reserve(240);  // no copies left behind in the heap as it grows
  auto add = [&](std::string s, std::string n) { seqs.push_back({std::move(s), std::move(n)}); };
  auto fname = [](int n) { return "KEY_F(" + std::to_string(n) + ")"; };

  // The cursor keys and Home/End in both of xterm's modes, and their
  // modified forms \e[1;<m>X.
  struct Letter {
    char final;
    const char* curses;
    const char* ext;
  };
  constexpr Letter kLetters[] = {
      {'A', "KEY_UP", "kUP"},    {'B', "KEY_DOWN", "kDN"}, {'C', "KEY_RIGHT", "kRIT"},
      {'D', "KEY_LEFT", "kLFT"}, {'H', "KEY_HOME", "kHOM"}, {'F', "KEY_END", "kEND"},
  };
  for (const Letter& l : kLetters) {
    add(std::string("\033[") + l.final, l.curses);
    add(std::string("\033O") + l.final, l.curses);
    for (int m = 2; m <= 8; ++m) add("\033[1;" + std::to_string(m) + l.final, l.ext + std::to_string(m));
  }
  // The editing block as \e[<n>~ and \e[<n>;<m>~ (7 and 8 are rxvt's Home and End).
  struct Tilde {
    int number;
    const char* curses;
    const char* ext;
  };
  constexpr Tilde kTildes[] = {
      {1, "KEY_HOME", "kHOM"}, {2, "KEY_IC", "kIC"},     {3, "KEY_DC", "kDC"},     {4, "KEY_END", "kEND"},
      {5, "KEY_PPAGE", "kPRV"}, {6, "KEY_NPAGE", "kNXT"}, {7, "KEY_HOME", "kHOM"}, {8, "KEY_END", "kEND"},
  };
  for (const Tilde& t : kTildes) {
    std::string n = std::to_string(t.number);
    add("\033[" + n + "~", t.curses);
    for (int m = 2; m <= 8; ++m) add("\033[" + n + ";" + std::to_string(m) + "~", t.ext + std::to_string(m));
  }
  // Function keys. The modifier picks curses' block of twelve.
  auto block = [](int m) {
    switch (m) {
      case 2: return 12;  // Shift
      case 5: return 24;  // Ctrl
      case 6: return 36;  // Ctrl-Shift
      case 3: return 48;  // Alt
      case 4: return 60;  // Alt-Shift
      default: return -1;
    }
  };
  const char kSs3Finals[] = "PQRS";
  for (int i = 0; i < 4; ++i) {
    add(std::string("\033O") + kSs3Finals[i], fname(i + 1));
    add("\033[" + std::to_string(11 + i) + "~", fname(i + 1));
    for (int m = 2; m <= 6; ++m)
      if (block(m) + i + 1 <= 63) add("\033[1;" + std::to_string(m) + kSs3Finals[i], fname(block(m) + i + 1));
  }
  constexpr int kTildeF[] = {15, 17, 18, 19, 20, 21, 23, 24};  // F5..F12
  for (int i = 0; i < 8; ++i) {
    std::string n = std::to_string(kTildeF[i]);
    add("\033[" + n + "~", fname(i + 5));
    for (int m = 2; m <= 6; ++m)
      if (block(m) + i + 5 <= 63) add("\033[" + n + ";" + std::to_string(m) + "~", fname(block(m) + i + 5));
  }
  add("\033[Z", "KEY_BTAB");
  for (const KeypadKey& k : kKeypad) seqs.push_back({std::string("\033O") + k.final, k.name, true});
  return seqs;
}

}  // namespace

std::optional<KeyStroke> KeyForName(const std::string& name) {
  if (int fn = FunctionNumber(name)) return FunctionKey(fn);
  int modifier = 1;
  if (const NavKey* k = FindNavKey(name, &modifier)) return NavKeyWith(*k, modifier);
  for (const Alias& a : kAliases)
    if (name == a.name) return ExtendedKey(a.scan);
  for (const KeypadKey& k : kKeypad)
    if (name == k.name) return CharKey(static_cast<uint8_t>(k.ch));
  if (name == "KEY_BTAB") return ExtendedKey(15);
  if (name == "KEY_BACKSPACE") return CharKey(8);
  if (name == "KEY_ENTER") return CharKey(13);
  return std::nullopt;
}

std::optional<KeyStroke> KeyForChar(char32_t ch) {
  // Terminals send DEL for Backspace; where they do, ^H is what Ctrl-Backspace
  // (and Ctrl-H) sends, and the PC gives 127 for Ctrl-Backspace. Where the
  // terminal's Backspace is ^H, its entry names it (kbs, KEY_BACKSPACE) and
  // a bare ^H never reaches us.
  if (ch == 127) return CharKey(8);
  if (ch == 8) return CharKey(127);
  if (ch == 0) return ExtendedKey(3);  // Ctrl-@, the PC's Ctrl-2
  if (ch < 128) return CharKey(static_cast<uint8_t>(ch));
  if (auto b = Cp437FromUnicode(ch)) return CharKey(*b);
  return std::nullopt;
}

std::optional<KeyStroke> AltKeyForName(const std::string& name) {
  int fn = FunctionNumber(name);
  if (fn >= 1 && fn <= 12) return ExtendedKey(FunctionScan(fn, 3));
  int modifier = 1;
  const NavKey* k = FindNavKey(name, &modifier);
  if (k && modifier == 1) return ExtendedKey(k->alt);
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

std::vector<KeySequence> FallbackSequences() { return BuildFallbacks(); }

}  // namespace oq::platform::terminal
