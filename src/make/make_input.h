// The input format of oquilane-make: blocks of "key: value" lines read into
// the author's name and one entry per acrostic, every problem an author can
// mend reported at its line. The checks that need the creator's own routines
// (the layout, the phrase's length) are ComposeFromEntry's (make_tool.h); the
// commands that read a file are make_build.cpp and make_layout.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "compose/add_steps.h"

namespace oq::make {

constexpr int kMaxMakeAcrostics = 200;

// A problem in the input, at a line counted from 1; line 0 is the file as a
// whole (not a text file at all).
struct MakeError {
  int line = 0;
  std::string message;
};

// One acrostic as the input file gives it; each value already stripped of
// surrounding blanks. Lines are where the key stood (0 when absent).
struct MakeEntry : compose::EntryFields {
  int line = 0;  // first line of the block
  int quotationLine = 0, descriptionLine = 0, phraseLine = 0, sentenceLine = 0;
  // The allow: lines, each an other reading the author has read and judged
  // no sensible reading, for --check alone: a build never looks at them.
  struct Allow {
    int line = 0;
    std::string reading;  // as given, blanks around it gone
  };
  std::vector<Allow> allows;
  // Which fields were given and passed the input's own checks; only those
  // are for the creator's steps to judge (AddEntryProblems, make_tool.h).
  bool quotationRead = true, descriptionRead = true, phraseRead = true, sentenceRead = true;
};

struct MakeInput {
  std::string author;
  int authorLine = 0;
  std::vector<MakeEntry> acrostics;
  // The acrostic blocks that are not among `acrostics`: those with a problem
  // of their own and those past the 200th. What could be read of them is
  // kept, so that the creator's steps find their other problems in the same
  // run.
  std::vector<MakeEntry> refused;
};

// Problems in line order (those of one line in the order found). Only the
// `kept` earliest are kept, all are counted: an input of a million bad lines
// costs the memory of the few that are shown.
class MakeErrors {
 public:
  explicit MakeErrors(std::size_t kept = SIZE_MAX) : limit_(kept) {}
  void Add(int line, std::string message);
  void Add(MakeError error) { Add(error.line, std::move(error.message)); }
  std::size_t Count() const { return count_; }
  const std::vector<MakeError>& Kept() const { return kept_; }

 private:
  std::size_t limit_;
  std::size_t count_ = 0;
  std::vector<MakeError> kept_;
};

// Reads the whole text; every syntax, key and value problem goes to `errors`,
// and what could be read goes to `input`. A text that is not UTF-8 text at
// all (NUL bytes, UTF-16, a byte that starts no UTF-8 character) gives that
// one problem and nothing else.
MakeInput ParseMakeInput(const std::string& text, MakeErrors& errors);
// The same with every problem, in line order.
MakeInput ParseMakeInput(const std::string& text, std::vector<MakeError>& errors);

// Cuts a quotation into the creator's two quotation lines at the last space
// that keeps the first within their capacity. False when it cannot be done,
// for which SplitRefusal() is the message.
bool SplitQuotation(const std::string& quotation, std::string& line1, std::string& line2);
std::string SplitRefusal();

// Why the bytes cannot be an input text at all (NUL bytes, UTF-16), as a
// message; empty when they may be. Looks at the bytes only, not at lines.
std::string NotTextProblem(const std::string& bytes);

// The first character of a UTF-8 value that the entry fields would not take,
// as a message naming it and its code point (and, for the typographic quotes
// and dashes of quotations, the character to use instead); empty when every
// character is accepted.
std::string CharacterProblem(const std::string& value);

// Without the spaces and tabs around it.
std::string StripBlanks(const std::string& text);

// The part of --help that describes INPUT.
std::string InputFormatHelp();

}  // namespace oq::make
