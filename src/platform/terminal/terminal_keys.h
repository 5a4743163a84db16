// What the keys of a terminal give as the keys of a PC keyboard: by the
// terminfo capability that names a key's sequence (kf13, kLFT5), by the
// xterm-style sequence itself (\e[1;5D, \eOP) where the entry names none,
// and characters, each plain and after an Esc (Alt). terminal_input.h finds
// them in the bytes; which of these keystrokes a screen sees is decided
// later, by the key-code table of tui/keyboard.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace oq::platform::terminal {

// What one key sequence gives, and what it gives with an Esc before it
// (Alt). Nothing where a PC keyboard has no such key: the sequence is known,
// and swallowed.
struct KeyMeaning {
  std::optional<KeyStroke> key, alt;
};

// The key capabilities of terminfo that a PC keyboard has keys for, in the
// order in which the key table takes them (the first of two that name one
// sequence wins). Function keys come in terminfo's blocks of twelve: kf13 to
// kf24 with Shift, kf25 to kf36 Ctrl, kf37 to kf48 Ctrl-Shift, kf49 to kf60
// Alt, kf61 to kf63 Alt-Shift. A PC has no Ctrl-Shift or Alt-Shift function
// keys; Ctrl and Alt win there, as on its keyboard.
struct KeyCapability {
  char name[6];
  KeyMeaning meaning;
};
const std::vector<KeyCapability>& KeyCapabilities();
// One of them by name; nothing for a capability that is no key of these.
std::optional<KeyMeaning> KeyForCapability(std::string_view name);

// One sequence of the terminal's entry and what it means.
struct KeySequence {
  std::string sequence;
  KeyMeaning meaning;
};
// The sequences an entry names, capability by capability: `lookup` gives the
// entry's string for a capability, "" where it has none.
std::vector<KeySequence> EntryKeys(const std::function<std::string(const char*)>& lookup);

// The keys of xterm's sequences, which every terminal of its kind sends
// alike: Esc [ <parameters> <final> and Esc O <final> (SS3), with xterm's
// modifier parameter 1 + (Shift 1 | Alt 2 | Ctrl 4). They cover the keys
// terminfo has names for: the cursor keys, Home and End as \e[A, \eOA and
// \e[1;5A; the editing block as \e[2~ and \e[2;5~ (\e[7~ and \e[8~ are
// rxvt's Home and End); F1 to F4 as \eOP, \e[11~ and \e[1;2P; F5 to F12 as
// \e[15~ and \e[15;2~; Shift-Tab as \e[Z. Numbers are as terminals write
// them, without leading zeros. Nothing for any other.
std::optional<KeyMeaning> KeyForCsi(std::string_view parameters, char final);
std::optional<KeyMeaning> KeyForSs3(char final);
// The keypad in application mode, by its SS3 final: what a PC keypad with
// Num Lock gives (its Enter is 13). An entry names the keypad's keys by
// place (ka1, the top left), and the same place is sent as \eOw by one
// terminal and as \eOq by another: the sequence decides, not the name.
std::optional<KeyMeaning> KeypadKey(char final);
// Whether the start of a sequence (an Esc, or Esc [ or Esc O and what came
// after) may still grow into one that KeyForCsi or KeyForSs3 knows.
bool MayBecomeXtermKey(std::string_view start);

// A plain character, and one after an Esc (Alt). Nothing when a PC keyboard
// has no such key.
std::optional<KeyStroke> KeyForChar(char32_t ch);
std::optional<KeyStroke> AltKeyForChar(char32_t ch);

}  // namespace oq::platform::terminal
