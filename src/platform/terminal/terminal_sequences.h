// The syntax of what a terminal and the program send each other beside text:
// where an escape or control sequence ends, its parts, and the rewrites of
// the entry's strings that are built on them. The input decoder
// (terminal_input.h) and the painter (terminal_output.h) find sequences
// with the same scanner.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace oq::platform::terminal {

constexpr char kEsc = '\033';

// A control sequence is Esc [, parameter bytes (0x30-0x3F), intermediate
// bytes (0x20-0x2F) and a final byte (0x40-0x7E); SS3 is Esc O and the one
// byte it shifts, a final byte; any other escape sequence is Esc,
// intermediate bytes and a final byte (0x30-0x7E).
inline bool IsSequenceBody(unsigned char c) { return c >= 0x20 && c <= 0x3F; }
inline bool IsFinalByte(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

struct SequenceExtent {
  // kOpen: the bytes end before the final byte, and `length` is all of them.
  // kBroken: a byte that has no place in the sequence came first; `length`
  // ends before it, and that byte is something of its own.
  enum Status : unsigned char { kComplete, kOpen, kBroken };
  Status status;
  size_t length;
};
// The escape sequence at the start of `bytes`, which begin with Esc.
SequenceExtent ScanEscape(std::string_view bytes);
// The rest of a control sequence whose start has gone by: its body and final
// byte.
SequenceExtent ScanControlRest(std::string_view bytes);

// A whole control sequence (or SS3) taken apart.
struct ControlSequence {
  char introducer = 0;  // '[' for a control sequence, 'O' for SS3
  char marker = 0;      // a private marker (< = > ?) before the parameters, or 0
  std::string_view parameters;     // "1;5" of \e[1;5D
  std::string_view intermediates;  // " " of \e[0 q, and anything after it
  char final = 0;
};
// False where `sequence` is not exactly one such sequence.
bool ParseControl(std::string_view sequence, ControlSequence* out);

// Calls f(digits) for each number of a parameter string split at ';' ("1;5":
// "1" and "5"). Returns how many there are ("" has none), or -1 where one
// is empty or not all decimal digits; f may have been called for those
// before it.
template <class F>
int EachNumber(std::string_view parameters, F&& f) {
  if (parameters.empty()) return 0;
  int count = 0;
  for (size_t at = 0;; ++count) {
    size_t end = parameters.find(';', at);
    std::string_view digits = parameters.substr(at, end == std::string_view::npos ? end : end - at);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return -1;
    f(digits);
    if (end == std::string_view::npos) return count + 1;
    at = end + 1;
  }
}

// A DEC private mode setting, \e[?n;...h or l: its final and its numbers.
bool DecModeSetting(std::string_view sequence, char* final, std::vector<std::string>* numbers);
// The parameters of a plain ECMA-48 SGR ("\e[1;31m" gives "1;31"), or ""
// when the string is anything else.
std::string SgrParameters(std::string_view sequence);

// Takes the delay padding ($<5>, $<2*/>) out of a terminfo string.
std::string WithoutPadding(const std::string& s);

// The same bytes with each stretch of DEC private mode settings in a row
// (\e[?1000l\e[?1003l) sent as one sequence (\e[?1000;1003l). Other mode
// settings among them (the keypad's \e= and \e>, ANSI modes) go after the
// stretch; anything else ends it, and the order of every setting of one
// kind is kept.
std::string MergeModes(const std::string& bytes);

// The same bytes without xterm's saving and restoring of the window title
// (\e[22;0;0t, \e[23;0;0t), which some entries put in smcup and rmcup: the
// program never sets a title, so there is nothing to put back.
std::string WithoutTitleStack(const std::string& bytes);

}  // namespace oq::platform::terminal
