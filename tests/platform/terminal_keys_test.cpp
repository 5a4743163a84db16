// The terminal's key tables: key names and characters to PC keystrokes, and
// the fallback sequences. The comments give the code tui::GetKey makes of
// each. terminal_input_test.cpp finds them in bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/terminal/terminal_keys.h"

namespace oq::platform::terminal {
namespace {

KeyStroke Ext(int scan) { return ExtendedKey(static_cast<uint8_t>(scan)); }
KeyStroke Ch(int ch) { return CharKey(static_cast<uint8_t>(ch)); }

struct NameCase {
  const char* name;
  std::optional<KeyStroke> key;
};

TEST(TerminalKeys, FunctionKeysByCursesName) {
  const NameCase cases[] = {
      {"KEY_F(1)", Ext(59)},    // 187
      {"KEY_F(10)", Ext(68)},   // 196
      {"KEY_F(11)", Ext(133)},  // 139
      {"KEY_F(12)", Ext(134)},  // 140
      {"KEY_F(13)", Ext(84)},   // Shift-F1, 212
      {"KEY_F(22)", Ext(93)},   // Shift-F10, 221
      {"KEY_F(23)", Ext(135)},  // Shift-F11, 141
      {"KEY_F(24)", Ext(136)},  // Shift-F12, 142
      {"KEY_F(25)", Ext(94)},   // Ctrl-F1, 222
      {"KEY_F(34)", Ext(103)},  // Ctrl-F10, 231
      {"KEY_F(35)", Ext(137)},  // Ctrl-F11, 143
      {"KEY_F(36)", Ext(138)},  // Ctrl-F12, 144
      {"KEY_F(37)", Ext(94)},   // Ctrl-Shift-F1: the PC knows only Ctrl-F1
      {"KEY_F(49)", Ext(104)},  // Alt-F1, 232
      {"KEY_F(58)", Ext(113)},  // Alt-F10, 241
      {"KEY_F(59)", Ext(139)},  // Alt-F11, 145
      {"KEY_F(60)", Ext(140)},  // Alt-F12, 146
      {"KEY_F(63)", Ext(106)},  // Alt-Shift-F3 as Alt-F3
      {"KEY_F(0)", std::nullopt},
      {"KEY_F(64)", std::nullopt},
      {"KEY_F(x)", std::nullopt},
      {"KEY_F(", std::nullopt},
  };
  for (const NameCase& c : cases) EXPECT_EQ(KeyForName(c.name), c.key) << c.name;
}

TEST(TerminalKeys, GreyKeysWithAndWithoutModifiers) {
  const NameCase cases[] = {
      {"KEY_UP", Ext(72)},     {"KEY_DOWN", Ext(80)},  {"KEY_LEFT", Ext(75)},   {"KEY_RIGHT", Ext(77)},
      {"KEY_HOME", Ext(71)},   {"KEY_END", Ext(79)},   {"KEY_PPAGE", Ext(73)},  {"KEY_NPAGE", Ext(81)},
      {"KEY_IC", Ext(82)},     {"KEY_DC", Ext(83)},
      // Shift leaves a grey key as it is on the PC.
      {"KEY_SLEFT", Ext(75)},  {"KEY_SR", Ext(72)},    {"KEY_SHOME", Ext(71)},  {"kLFT", Ext(75)},
      {"kRIT2", Ext(77)},
      // Ctrl, by the extended names whose numbers differ between terminals.
      {"kLFT5", Ext(115)},  // 243
      {"kRIT5", Ext(116)},  // 244
      {"kEND5", Ext(117)},  // 245
      {"kNXT5", Ext(118)},  // 246
      {"kHOM5", Ext(119)},  // 247
      {"kPRV5", Ext(132)},  // 138
      {"kLFT6", Ext(115)},  // Ctrl-Shift as Ctrl
      {"kUP5", Ext(141)},   // dropped by GetKey
      {"kLFT3", Ext(155)},  // Alt-Left, dropped by GetKey
      {"kLFT7", std::nullopt},
      {"kLFT9", std::nullopt},
      {"kLFT55", std::nullopt},
      // Keypad corners and the vt220 names of Home and End.
      {"KEY_A1", Ext(71)},     {"KEY_C3", Ext(81)},    {"KEY_FIND", Ext(71)},   {"KEY_SELECT", Ext(79)},
      {"KEY_BTAB", Ext(15)},       // 143
      {"KEY_BACKSPACE", Ch(8)},    // Backspace
      {"KEY_ENTER", Ch(13)},       // the keypad's Enter
      {"KEY_PRINT", std::nullopt}, {"", std::nullopt},
  };
  for (const NameCase& c : cases) EXPECT_EQ(KeyForName(c.name), c.key) << c.name;
}

TEST(TerminalKeys, Characters) {
  struct {
    char32_t ch;
    std::optional<KeyStroke> key;
  } cases[] = {
      {U'a', Ch('a')}, {U'Z', Ch('Z')}, {U'7', Ch('7')}, {U' ', Ch(' ')}, {13, Ch(13)}, {9, Ch(9)},
      {3, Ch(3)},                            // Ctrl-C is a key: raw mode sends no SIGINT
      {127, Ch(8)},                          // the terminal's Backspace
      {8, Ch(127)},                          // ^H: Ctrl-Backspace where Backspace is DEL
      {0, Ext(3)},                           // Ctrl-@, the PC's Ctrl-2, dropped by GetKey
      {U'\u00e9', Ch(130)},                  // é
      {U'\u00a3', Ch(156)},                  // £
      {U'\u2588', Ch(219)},                  // █
      {U'\u25ba', std::nullopt},             // ► is CP437 16, a control code when typed
      {U'\u20ac', std::nullopt},             // € is not in CP437
  };
  for (const auto& c : cases) EXPECT_EQ(KeyForChar(c.ch), c.key) << static_cast<uint32_t>(c.ch);
}

TEST(TerminalKeys, FallbackSequencesDecodeToTheirKeys) {
  const auto& fallbacks = FallbackSequences();
  std::set<std::string> seen;
  for (const KeySequence& f : fallbacks) {
    EXPECT_TRUE(seen.insert(f.sequence).second) << "registered twice: " << f.sequence.substr(1);
    ASSERT_GE(f.sequence.size(), 3u);
    EXPECT_EQ(f.sequence[0], '\033');
    // Ctrl-Alt forms are registered only so that they are not typed as text.
    bool ctrlAlt = f.name.size() > 1 && (f.name.back() == '7' || f.name.back() == '8') && f.name[0] == 'k';
    if (!ctrlAlt) {
      EXPECT_TRUE(KeyForName(f.name).has_value()) << f.name << " for " << f.sequence.substr(1);
    }
  }
  auto nameOf = [&](const std::string& seq) -> std::string {
    for (const KeySequence& f : fallbacks)
      if (f.sequence == seq) return f.name;
    return "(none)";
  };
  EXPECT_EQ(nameOf("\033[1;5D"), "kLFT5");
  EXPECT_EQ(nameOf("\033[1;5H"), "kHOM5");
  EXPECT_EQ(nameOf("\033[5;5~"), "kPRV5");
  EXPECT_EQ(nameOf("\033[1;2P"), "KEY_F(13)");
  EXPECT_EQ(nameOf("\033[15;5~"), "KEY_F(29)");
  EXPECT_EQ(nameOf("\033[24;3~"), "KEY_F(60)");
  EXPECT_EQ(nameOf("\033[1~"), "KEY_HOME");
  EXPECT_EQ(nameOf("\033[4~"), "KEY_END");
  EXPECT_EQ(nameOf("\033OP"), "KEY_F(1)");
  EXPECT_EQ(nameOf("\033[Z"), "KEY_BTAB");
}

// The keypad in application mode gives what a PC keypad with Num Lock gives,
// by sequence, whatever name an entry has for the key.
TEST(TerminalKeys, KeypadSequencesGiveTheirCharacters) {
  struct {
    const char* sequence;
    int ch;
  } cases[] = {
      {"\033OM", 13},  {"\033Op", '0'}, {"\033Oq", '1'}, {"\033Ou", '5'}, {"\033Ow", '7'}, {"\033Oy", '9'},
      {"\033Oj", '*'}, {"\033Ok", '+'}, {"\033Om", '-'}, {"\033On", '.'}, {"\033Oo", '/'},
  };
  const std::vector<KeySequence> fallbacks = FallbackSequences();
  for (const auto& c : cases) {
    const KeySequence* found = nullptr;
    for (const KeySequence& f : fallbacks)
      if (f.sequence == c.sequence) found = &f;
    ASSERT_NE(found, nullptr) << c.sequence + 1;
    EXPECT_TRUE(found->replaces) << c.sequence + 1 << ": the entry's own name for it may be another key's";
    EXPECT_EQ(KeyForName(found->name), Ch(c.ch)) << c.sequence + 1;
  }
}

}  // namespace
}  // namespace oq::platform::terminal
