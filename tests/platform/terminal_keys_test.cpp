// The terminal's key vocabulary: terminfo capabilities, xterm's sequences
// and characters to PC keystrokes. The comments give the code tui::GetKey
// makes of each. terminal_input_test.cpp finds them in bytes.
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

// The key of a capability; nothing where it is none, or names no key.
std::optional<KeyStroke> Plain(const char* cap) {
  std::optional<KeyMeaning> m = KeyForCapability(cap);
  return m ? m->key : std::nullopt;
}

struct NameCase {
  const char* name;
  std::optional<KeyStroke> key;
};

TEST(TerminalKeys, FunctionKeysByTerminfoName) {
  const NameCase cases[] = {
      {"kf1", Ext(59)},    // 187
      {"kf10", Ext(68)},   // 196
      {"kf11", Ext(133)},  // 139
      {"kf12", Ext(134)},  // 140
      {"kf13", Ext(84)},   // Shift-F1, 212
      {"kf22", Ext(93)},   // Shift-F10, 221
      {"kf23", Ext(135)},  // Shift-F11, 141
      {"kf24", Ext(136)},  // Shift-F12, 142
      {"kf25", Ext(94)},   // Ctrl-F1, 222
      {"kf34", Ext(103)},  // Ctrl-F10, 231
      {"kf35", Ext(137)},  // Ctrl-F11, 143
      {"kf36", Ext(138)},  // Ctrl-F12, 144
      {"kf37", Ext(94)},   // Ctrl-Shift-F1: the PC knows only Ctrl-F1
      {"kf49", Ext(104)},  // Alt-F1, 232
      {"kf58", Ext(113)},  // Alt-F10, 241
      {"kf59", Ext(139)},  // Alt-F11, 145
      {"kf60", Ext(140)},  // Alt-F12, 146
      {"kf63", Ext(106)},  // Alt-Shift-F3 as Alt-F3
      {"kf0", std::nullopt},
      {"kf64", std::nullopt},
      {"kfx", std::nullopt},
      {"kf", std::nullopt},
  };
  for (const NameCase& c : cases) EXPECT_EQ(Plain(c.name), c.key) << c.name;
}

TEST(TerminalKeys, GreyKeysWithAndWithoutModifiers) {
  const NameCase cases[] = {
      {"kcuu1", Ext(72)},  {"kcud1", Ext(80)}, {"kcub1", Ext(75)}, {"kcuf1", Ext(77)}, {"khome", Ext(71)},
      {"kend", Ext(79)},   {"kpp", Ext(73)},   {"knp", Ext(81)},   {"kich1", Ext(82)}, {"kdch1", Ext(83)},
      // Shift leaves a grey key as it is on the PC.
      {"kLFT", Ext(75)},   {"kri", Ext(72)},   {"kHOM", Ext(71)},  {"kUP", Ext(72)},   {"kRIT", Ext(77)},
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
      {"kLFT7", std::nullopt},  // Ctrl-Alt: known, and no key
      {"kLFT9", std::nullopt},
      {"kLFT55", std::nullopt},
      // Keypad corners and the vt220 names of Home and End.
      {"ka1", Ext(71)},     {"kc3", Ext(81)},   {"kfnd", Ext(71)},  {"kslt", Ext(79)},
      {"kcbt", Ext(15)},    // Shift-Tab, 143
      {"kbs", Ch(8)},       // Backspace
      {"kent", Ch(13)},     // the keypad's Enter
      {"kb2", std::nullopt}, {"kprt", std::nullopt}, {"", std::nullopt},
  };
  for (const NameCase& c : cases) EXPECT_EQ(Plain(c.name), c.key) << c.name;
  // Known though no key: the table takes their sequences, so that they are
  // not typed as text.
  for (const char* known : {"kLFT7", "kDC8", "kb2"}) EXPECT_TRUE(KeyForCapability(known).has_value()) << known;
}

// After an Esc, only the unmodified grey keys and F1 to F12 have an Alt form.
TEST(TerminalKeys, AltFormsOfTheUnmodifiedKeys) {
  const NameCase cases[] = {
      {"khome", Ext(151)}, {"kcub1", Ext(155)}, {"kf1", Ext(104)}, {"kf12", Ext(140)},
      {"kf13", std::nullopt}, {"kLFT", std::nullopt}, {"kLFT5", std::nullopt}, {"ka1", std::nullopt},
      {"kfnd", std::nullopt}, {"kbs", std::nullopt},
  };
  for (const NameCase& c : cases) EXPECT_EQ(KeyForCapability(c.name)->alt, c.key) << c.name;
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

// Every form of xterm's sequences that terminfo has a name for is known, and
// a key but for Ctrl-Alt, which the PC lacks; after an Esc, the decoder
// waits for the rest of each of them.
TEST(TerminalKeys, XtermSequencesAreKeys) {
  struct Form {
    std::string parameters;
    char final;
  };
  std::vector<Form> forms;
  std::set<std::string> ctrlAlt;
  for (char f : std::string("ABCDHF")) {
    forms.push_back({"", f});
    for (int m = 2; m <= 8; ++m) forms.push_back({"1;" + std::to_string(m), f});
  }
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8}) {
    forms.push_back({std::to_string(n), '~'});
    for (int m = 2; m <= 8; ++m) forms.push_back({std::to_string(n) + ";" + std::to_string(m), '~'});
  }
  for (int n : {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24}) forms.push_back({std::to_string(n), '~'});
  for (int m : {2, 3, 5, 6}) {
    for (char f : std::string("PQRS")) forms.push_back({"1;" + std::to_string(m), f});
    for (int n : {15, 17, 18, 19, 20, 21, 23, 24}) forms.push_back({std::to_string(n) + ";" + std::to_string(m), '~'});
  }
  for (char f : std::string("PQR")) forms.push_back({"1;4", f});  // Alt-Shift-F1 to F3, kf61 to kf63
  forms.push_back({"", 'Z'});
  for (const Form& form : forms) {
    std::string shown = form.parameters + form.final;
    std::optional<KeyMeaning> m = KeyForCsi(form.parameters, form.final);
    ASSERT_TRUE(m.has_value()) << shown;
    bool isCtrlAlt = form.parameters.find(';') != std::string::npos &&
                     (form.parameters.back() == '7' || form.parameters.back() == '8');
    EXPECT_EQ(m->key.has_value(), !isCtrlAlt) << shown;
    std::string sequence = "\033[" + shown;
    for (size_t n = 1; n < sequence.size(); ++n)
      EXPECT_TRUE(MayBecomeXtermKey(sequence.substr(0, n))) << shown << " cut at " << n;
  }
  for (char f : std::string("ABCDHFPQRS")) EXPECT_TRUE(KeyForSs3(f).has_value() && KeyForSs3(f)->key) << f;
  EXPECT_TRUE(MayBecomeXtermKey("\033O"));
  for (const char* never : {"\033[<", "\033[?", "\033[123", "\033[1;22", "\033[1;2;", "\033[ ", "\033a", "\033O1"})
    EXPECT_FALSE(MayBecomeXtermKey(never)) << never + 1;
}

TEST(TerminalKeys, XtermSequencesByTheirParameters) {
  struct {
    const char* parameters;
    char final;
    std::optional<KeyStroke> key, alt;
  } cases[] = {
      {"1;5", 'D', Ext(115), std::nullopt},  // Ctrl-Left
      {"1;5", 'H', Ext(119), std::nullopt},  // Ctrl-Home
      {"5;5", '~', Ext(132), std::nullopt},  // Ctrl-PgUp
      {"1;2", 'P', Ext(84), std::nullopt},   // Shift-F1
      {"15;5", '~', Ext(98), std::nullopt},  // Ctrl-F5
      {"24;3", '~', Ext(140), std::nullopt},  // Alt-F12
      {"1;2", 'C', Ext(77), std::nullopt},   // Shift-Right as Right
      {"1", '~', Ext(71), Ext(151)},         // Home, and Alt-Home after an Esc
      {"4", '~', Ext(79), Ext(159)},         // End
      {"7", '~', Ext(71), Ext(151)},         // rxvt's Home
      {"11", '~', Ext(59), Ext(104)},        // F1
      {"", 'A', Ext(72), Ext(152)},          // Up
      {"", 'Z', Ext(15), std::nullopt},      // Shift-Tab
  };
  for (const auto& c : cases) {
    std::optional<KeyMeaning> m = KeyForCsi(c.parameters, c.final);
    ASSERT_TRUE(m.has_value()) << c.parameters << c.final;
    EXPECT_EQ(m->key, c.key) << c.parameters << c.final;
    EXPECT_EQ(m->alt, c.alt) << c.parameters << c.final;
  }
  // Forms no terminal sends for a key: nobody's.
  struct {
    const char* parameters;
    char final;
  } unknown[] = {
      {"1;9", 'A'}, {"1;1", 'A'}, {"1", 'A'},   {"2;5", 'A'},  {"01;5", 'A'}, {"1;5;1", 'A'}, {"", 'P'},
      {"1;7", 'P'}, {"1;4", 'S'}, {"15;4", '~'}, {"11;2", '~'}, {"05", '~'},  {"16", '~'},    {"25", '~'},
      {"", '~'},    {"1;2", 'Z'}, {"", 'E'},     {"1;5", 'q'},
  };
  for (const auto& c : unknown) EXPECT_FALSE(KeyForCsi(c.parameters, c.final).has_value()) << c.parameters << c.final;
  EXPECT_EQ(KeyForSs3('P')->key, Ext(59));
  EXPECT_EQ(KeyForSs3('P')->alt, Ext(104));
  EXPECT_EQ(KeyForSs3('H')->key, Ext(71));
  EXPECT_FALSE(KeyForSs3('Z').has_value());
  EXPECT_FALSE(KeyForSs3('z').has_value());
}

// The keypad in application mode gives what a PC keypad with Num Lock gives,
// by sequence, whatever name an entry has for the key.
TEST(TerminalKeys, KeypadSequencesGiveTheirCharacters) {
  struct {
    char final;
    int ch;
  } cases[] = {
      {'M', 13},  {'p', '0'}, {'q', '1'}, {'u', '5'}, {'w', '7'}, {'y', '9'},
      {'j', '*'}, {'k', '+'}, {'m', '-'}, {'n', '.'}, {'o', '/'},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(KeypadKey(c.final).has_value()) << c.final;
    EXPECT_EQ(KeypadKey(c.final)->key, Ch(c.ch)) << c.final;
    EXPECT_FALSE(KeypadKey(c.final)->alt.has_value()) << c.final;
    EXPECT_EQ(KeyForSs3(c.final)->key, Ch(c.ch)) << c.final;
  }
  EXPECT_FALSE(KeypadKey('A').has_value());
}

// The entry's sequences come in the order of the capabilities, which decides
// between two that name one sequence.
TEST(TerminalKeys, EntryKeysInTheOrderOfTheCapabilities) {
  auto lookup = [](const char* cap) -> std::string {
    std::string c = cap;
    if (c == "kf1") return "\033OP";
    if (c == "kcuu1") return "\033OA";
    if (c == "kfnd") return "\033[1~";
    if (c == "khome") return "\033[1~";
    return "";
  };
  std::vector<KeySequence> keys = EntryKeys(lookup);
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].sequence, "\033OA");
  EXPECT_EQ(keys[1].sequence, "\033[1~");
  EXPECT_EQ(keys[1].meaning.alt, Ext(151));  // khome before kfnd
  EXPECT_EQ(keys[2].sequence, "\033[1~");
  EXPECT_EQ(keys[3].sequence, "\033OP");
  std::set<std::string> names;
  for (const KeyCapability& c : KeyCapabilities()) EXPECT_TRUE(names.insert(c.name).second) << "twice: " << c.name;
}

}  // namespace
}  // namespace oq::platform::terminal
