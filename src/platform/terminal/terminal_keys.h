// From what curses reads off a terminal to the keys a PC keyboard delivers:
// characters, function keys by keyname() (kLFT5 and the like have different
// numbers on different terminals) and Alt as an Esc prefix become KeyStrokes;
// sequences that mean nothing are dropped. Curses-free so that tests can feed
// it; terminal_console.cpp does the reading.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"

namespace oq::platform::terminal {

// One item read by curses: a character (Unicode), or a function key by name.
struct TermInput {
  enum Kind { kChar, kKey } kind = kChar;
  char32_t ch = 0;
  std::string name;

  static TermInput Char(char32_t c) { return TermInput{kChar, c, {}}; }
  static TermInput Key(std::string n) { return TermInput{kKey, 0, std::move(n)}; }
};

class KeyDecoder {
 public:
  // Takes one item; finished keys are appended to `out`.
  void Feed(const TermInput& in, std::vector<KeyStroke>& out);
  // Nothing more has arrived: a pending Esc is a key of its own, a sequence
  // cut short is dropped.
  void Idle(std::vector<KeyStroke>& out);
  // Mid-sequence: the caller should look for more input before calling Idle,
  // waiting at most MoreWaitMs() for it.
  bool Pending() const { return state_ != kGround; }
  int MoreWaitMs() const;
  void Reset();

 private:
  void FeedGround(const TermInput& in, std::vector<KeyStroke>& out);
  enum State { kGround, kEsc, kEscO, kCsi, kX10Mouse } state_ = kGround;
  int csiLength_ = 0;  // parameter and intermediate bytes seen
  int x10Left_ = 0;    // raw bytes of an X10 mouse report still to swallow
};

// A function key by its curses name, a plain character, and the two under an
// Esc prefix (Alt). Nothing when a PC keyboard has no such key.
std::optional<KeyStroke> KeyForName(const std::string& name);
std::optional<KeyStroke> KeyForChar(char32_t ch);
std::optional<KeyStroke> AltKeyForName(const std::string& name);
std::optional<KeyStroke> AltKeyForChar(char32_t ch);

// xterm-style sequences that some terminfo entries lack (screen-256color has
// no modified keys; xterm-256color inside tmux gets Home as \e[1~). The
// console registers each one that curses does not know yet under a private
// code and reports it by this name, which KeyForName understands.
// The keypad's sequences replace what curses knows of them: an entry names
// its keypad keys by place (ka1, the top left), and the same place is sent
// as \eOw by one terminal and as \eOq by another.
struct KeySequence {
  std::string sequence;
  std::string name;
  bool replaces = false;
};
const std::vector<KeySequence>& FallbackSequences();

}  // namespace oq::platform::terminal
