// The input decoder from raw bytes: Esc as Alt, sequences nobody knows
// dropped whole, characters in UTF-8 or one byte each, and the same keys
// however the bytes are split between reads. The comments give the code
// tui::GetKey makes of a key.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/terminal/terminal_input.h"

namespace oq::platform::terminal {
namespace {

KeyStroke Ext(int scan) { return ExtendedKey(static_cast<uint8_t>(scan)); }
KeyStroke Ch(int ch) { return CharKey(static_cast<uint8_t>(ch)); }

// Keys as text, mouse reports as "mouse", for comparing runs.
std::string Show(const std::vector<InputEvent>& events) {
  std::string s;
  for (const InputEvent& e : events) {
    if (e.kind == InputEvent::kMouse) {
      s += "mouse ";
    } else {
      s += e.key.ch ? "ch" + std::to_string(e.key.ch) + " " : "scan" + std::to_string(e.key.scan) + " ";
    }
  }
  return s;
}

std::string Show(const std::vector<KeyStroke>& keys) {
  std::vector<InputEvent> events;
  for (KeyStroke k : keys) events.push_back(InputEvent{InputEvent::kKey, k, {}});
  return Show(events);
}

// What an entry names, capability by capability, as the console reads it.
KeyTable TableOf(std::vector<std::pair<std::string, std::string>> caps) {
  return KeyTable::Build(EntryKeys([&caps](const char* cap) {
    for (const auto& [name, sequence] : caps)
      if (name == cap) return sequence;
    return std::string();
  }));
}

// A terminal whose Backspace is DEL (tmux's entry); xterm's sequences do the rest.
const KeyTable& Table() {
  static const KeyTable table = TableOf({{"kbs", "\x7f"}, {"kcuu1", "\033OA"}});
  return table;
}

// The bytes in one read, then nothing more.
std::vector<InputEvent> Decode(const std::string& bytes, bool utf8 = true) {
  InputDecoder d(&Table(), utf8);
  std::vector<InputEvent> out;
  d.Feed(bytes.data(), bytes.size(), out);
  d.Idle(out);
  EXPECT_FALSE(d.Pending());
  return out;
}

TEST(TerminalInput, EscPrefixIsAlt) {
  struct {
    const char* what;
    std::string input;
    std::vector<KeyStroke> keys;
  } cases[] = {
      {"lone Esc", "\033", {Ch(27)}},
      {"Esc twice", "\033\033", {Ch(27), Ch(27)}},
      {"Alt-A", "\033a", {Ext(30)}},  // 158
      {"Alt-Shift-A", "\033A", {Ext(30)}},
      {"Alt-Q", "\033q", {Ext(16)}},  // 144
      {"Alt-M", "\033m", {Ext(50)}},  // 178
      {"Alt-1", "\0331", {Ext(120)}},  // 248
      {"Alt-0", "\0330", {Ext(129)}},  // 135
      {"Alt-Backspace", "\033\x7f", {Ext(14)}},
      {"Alt-Tab", "\033\t", {Ext(165)}},
      {"Alt-F1", "\033\033OP", {Ext(104)}},
      {"Alt-Left", "\033\033[D", {Ext(155)}},
      {"Esc then Shift-F1", "\033\033[1;2P", {}},
      {"Alt with a control character", "\033\x01", {}},
      {"Alt with a non-ASCII character", "\033\xc3\xa9", {}},
      {"Alt-O", "\033O", {Ext(24)}},
      {"Alt-[", "\033[", {Ext(26)}},
      {"Alt-O before a key", "\033O\033OA", {Ext(24), Ext(72)}},
      {"Alt-O before Enter", "\033O\r", {Ext(24), Ch(13)}},
      {"plain keys around Alt", "x\033yz", {Ch('x'), Ext(21), Ch('z')}},
  };
  for (const auto& c : cases) EXPECT_EQ(Show(Decode(c.input)), Show(c.keys)) << c.what;
}

TEST(TerminalInput, KeysOfTheTableAndOfXtermSequences) {
  struct {
    const char* what;
    std::string input;
    std::vector<KeyStroke> keys;
  } cases[] = {
      {"the entry's Up", "\033OA", {Ext(72)}},
      {"Up in cursor mode", "\033[A", {Ext(72)}},
      {"F1", "\033OP", {Ext(59)}},
      {"F12", "\033[24~", {Ext(134)}},
      {"Ctrl-F5", "\033[15;5~", {Ext(98)}},
      {"Ctrl-Left", "\033[1;5D", {Ext(115)}},
      {"rxvt's Home", "\033[7~", {Ext(71)}},
      {"Shift-Tab", "\033[Z", {Ext(15)}},
      {"Backspace, the entry's DEL", "\x7f", {Ch(8)}},
      {"Ctrl-Backspace", "\x08", {Ch(127)}},
      {"keypad 7", "\033Ow", {Ch('7')}},
      {"Ctrl-Alt-Left, swallowed", "\033[1;7D", {}},
      {"keys back to back", "\033[A\033[B\033OPq", {Ext(72), Ext(80), Ext(59), Ch('q')}},
      {"Alt-Home", "\033\033[1~", {Ext(151)}},
      {"Esc then Ctrl-Alt-F1, which is nobody's", "\033\033[1;7P", {Ch(27)}},
      {"Esc then a sequence nobody knows", "\033\033[9~x", {Ch(27), Ch('x')}},
  };
  for (const auto& c : cases) EXPECT_EQ(Show(Decode(c.input)), Show(c.keys)) << c.what;
}

TEST(TerminalInput, SequencesNobodyKnowsAreDroppedWhole) {
  struct {
    const char* what;
    std::string input;
    std::vector<KeyStroke> keys;
  } cases[] = {
      {"unknown CSI", "\033[1;9Qx", {Ch('x')}},
      {"unknown CSI with intermediate", "\033[0 qx", {Ch('x')}},
      {"private CSI", "\033[?1;2cx", {Ch('x')}},
      {"SGR-like report that is not one", "\033[<0;12Mx", {Ch('x')}},
      {"unknown SS3", "\033Ozy", {Ch('y')}},
      {"CSI cut short", "\033[12;", {}},
      {"CSI broken by a key", "\033[1;\033OP", {Ext(59)}},
      {"CSI broken by Esc", "\033[2\033a", {Ext(30)}},
      {"CSI broken by a control character", "\033[2\rx", {Ch(13), Ch('x')}},
      {"X10 report cut short", "\033[M !", {}},
      {"a CSI longer than any key", "\033[" + std::string(5000, '1') + "Ax", {Ch('x')}},
      {"a report longer than any", "\033[<" + std::string(5000, '9') + ";1;1Mx", {Ch('x')}},
  };
  for (const auto& c : cases) EXPECT_EQ(Show(Decode(c.input)), Show(c.keys)) << c.what;
}

TEST(TerminalInput, Characters) {
  struct {
    const char* what;
    std::string input;
    bool utf8;
    std::vector<KeyStroke> keys;
  } cases[] = {
      {"é in UTF-8", "\xc3\xa9", true, {Ch(130)}},
      {"█ in UTF-8", "\xe2\x96\x88", true, {Ch(219)}},
      {"€, not in CP437", "\xe2\x82\xac", true, {}},
      {"a stray continuation byte", "\xa9x", true, {Ch('x')}},
      {"a lead byte broken off", "\xc3x", true, {Ch('x')}},
      {"an overlong form", "\xc0\xafx", true, {Ch('x')}},
      {"a surrogate", "\xed\xa0\x80x", true, {Ch('x')}},
      {"cut short at the end", "x\xe2\x96", true, {Ch('x')}},
      {"é as one byte without UTF-8", "\xe9", false, {Ch(130)}},
      {"Ctrl-C is a key", "\x03", true, {Ch(3)}},
      {"Ctrl-@", std::string(1, '\0'), true, {Ext(3)}},
  };
  for (const auto& c : cases) EXPECT_EQ(Show(Decode(c.input, c.utf8)), Show(c.keys)) << c.what;
}

// A read may end anywhere, a signal or a slow line may come between two: the
// keys are the same however the bytes are split, and the decoder says it is
// waiting for more exactly while it holds the start of something.
TEST(TerminalInput, SplitReadsGiveTheSameKeys) {
  const std::string inputs[] = {
      "\033[20~",                             // F9
      "\033\033[1;3D",                        // Alt on a key that has Alt already: nothing
      "a\033[<0;12;5M\033[<0;12;5mb",          // a click between two letters
      "\033[M !!\xc3\xa9\033OP",              // an X10 report, é and F1
      "\033[12;9Zq\033Ox\033a\x7f",
      "\033[" + std::string(200, '1') + "Ax",  // longer than is held: skipped, not kept
      "\033[<1;" + std::string(100, '2') + ";3My",
  };
  for (const std::string& input : inputs) {
    std::string whole = Show(Decode(input));
    for (size_t cut = 1; cut < input.size(); ++cut) {
      InputDecoder d(&Table(), true);
      std::vector<InputEvent> out;
      d.Feed(input.data(), cut, out);
      d.Feed(input.data() + cut, input.size() - cut, out);
      EXPECT_FALSE(d.Pending()) << "cut at " << cut;
      d.Idle(out);
      EXPECT_EQ(Show(out), whole) << "cut at " << cut << " of " << input.substr(1);
    }
    InputDecoder d(&Table(), true);
    std::vector<InputEvent> out;
    for (char c : input) d.Feed(&c, 1, out);
    d.Idle(out);
    EXPECT_EQ(Show(out), whole) << "byte by byte: " << input.substr(1);
  }
}

TEST(TerminalInput, WaitsOnlyWhileASequenceIsOpen) {
  struct {
    std::string input;
    bool pending;
    std::vector<KeyStroke> afterIdle;
  } cases[] = {
      {"\033", true, {Ch(27)}},
      {"\033[", true, {Ext(26)}},
      {"\033[2", true, {}},
      {"\033O", true, {Ext(24)}},
      {"\033\033", true, {Ch(27), Ch(27)}},
      {"\033[M", true, {}},
      {"\033[<35;1", true, {}},
      {"\xe2\x96", true, {}},
      {"a", false, {Ch('a')}},
      {"\033[A", false, {Ext(72)}},
  };
  for (const auto& c : cases) {
    InputDecoder d(&Table(), true);
    std::vector<InputEvent> out;
    d.Feed(c.input.data(), c.input.size(), out);
    EXPECT_EQ(d.Pending(), c.pending) << c.input.substr(c.input[0] == 27);
    d.Idle(out);
    EXPECT_FALSE(d.Pending());
    EXPECT_EQ(Show(out), Show(c.afterIdle)) << c.input.substr(c.input[0] == 27);
  }
}

TEST(TerminalInput, TableKeepsNoSequenceThatStartsAnother) {
  auto meaning = [](const char* cap) { return *KeyForCapability(cap); };
  KeyTable t = KeyTable::Build({
      {"\033[1~", meaning("khome")},
      {"\033[1~", meaning("kend")},     // the same: the first stays
      {"\033[1", meaning("kcuu1")},     // the start of one there
      {"\033[1~x", meaning("kcud1")},   // starts with one there
      {"\033[4~", meaning("kend")},
      {"\033Ow", meaning("ka1")},       // the keypad's 7, whatever the entry calls it
  });
  EXPECT_EQ(t.Size(), 3u);
  const KeyTable::Entry* e = nullptr;
  EXPECT_EQ(t.Find("\033[1~", 4, &e), KeyTable::Match::kFull);
  EXPECT_EQ(e->meaning.key, Ext(71));
  EXPECT_EQ(t.Find("\033[4~zz", 6, &e), KeyTable::Match::kFull);
  EXPECT_EQ(e->meaning.key, Ext(79));
  EXPECT_EQ(e->sequence.size(), 4u);
  EXPECT_EQ(t.Find("\033Ow", 3, &e), KeyTable::Match::kFull);
  EXPECT_EQ(e->meaning.key, Ch('7'));
  EXPECT_EQ(t.Find("\033[", 2, &e), KeyTable::Match::kPartial);
  EXPECT_EQ(t.Find("\033[2~", 4, &e), KeyTable::Match::kNone);
}

// The entry's own sequence wins over xterm's meaning of it, and xterm's
// sequence counts only where none of the entry's starts with it.
TEST(TerminalInput, EntrySequencesComeBeforeXtermOnes) {
  KeyTable t = TableOf({{"kf1", "\033[A"}, {"kf2", "\033[2~x"}});
  auto decode = [&t](const std::string& bytes) {
    InputDecoder d(&t, true);
    std::vector<InputEvent> out;
    d.Feed(bytes.data(), bytes.size(), out);
    d.Idle(out);
    return Show(out);
  };
  EXPECT_EQ(decode("\033[A"), Show({Ext(59)}));          // the entry's F1
  EXPECT_EQ(decode("\033[B"), Show({Ext(80)}));          // xterm's Down
  EXPECT_EQ(decode("\033[2~x"), Show({Ext(60)}));        // the entry's F2
  EXPECT_EQ(decode("\033[2~y"), Show({Ch('y')}));        // the start of the entry's: Insert is nobody's
  EXPECT_EQ(decode("\033\033[A"), Show({Ext(104)}));    // Alt-F1
  EXPECT_EQ(decode("\033\033[2~y"), Show({Ch(27), Ch('y')}));
}

}  // namespace
}  // namespace oq::platform::terminal
