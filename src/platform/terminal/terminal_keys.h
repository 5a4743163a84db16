// The key tables of the terminal: a function key by its terminfo or curses
// name (kLFT5 and the like are named alike everywhere, numbered differently),
// a character, and both under an Esc prefix (Alt), as the keys a PC keyboard
// delivers. terminal_input.h finds the names in the bytes; curses-free.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"

namespace oq::platform::terminal {

// A function key by its curses name, a plain character, and the two under an
// Esc prefix (Alt). Nothing when a PC keyboard has no such key.
std::optional<KeyStroke> KeyForName(const std::string& name);
std::optional<KeyStroke> KeyForChar(char32_t ch);
std::optional<KeyStroke> AltKeyForName(const std::string& name);
std::optional<KeyStroke> AltKeyForChar(char32_t ch);

// xterm-style sequences that some terminfo entries lack (screen-256color has
// no modified keys; xterm-256color inside tmux gets Home as \e[1~). The key
// table takes each one that the entry does not name, by this name, which
// KeyForName understands.
// The keypad's sequences replace what the entry says of them: an entry names
// its keypad keys by place (ka1, the top left), and the same place is sent
// as \eOw by one terminal and as \eOq by another.
struct KeySequence {
  std::string sequence;
  std::string name;
  bool replaces = false;
};
// Made afresh at each call: the key table keeps what it needs of them.
std::vector<KeySequence> FallbackSequences();

}  // namespace oq::platform::terminal
