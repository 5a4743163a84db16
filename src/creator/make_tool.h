// oquilane-make: builds a working file and its puzzle file from a text file
// instead of the entry screens. Everything an author could type is checked
// first; then the creator's own Add and Quit steps run on the program-wide
// WorkRecord buffer and working file (puzzle/work_file.h, puzzle_build.h), so
// the files are the ones the creator writes for the same entries.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "puzzle/work_record.h"

namespace oq::creator {

constexpr int kMaxMakeAcrostics = 200;
constexpr int kMaxAuthorLength = 25;
constexpr int kMaxQuoteLineLength = 50;
constexpr int kMaxDescriptionLength = 50;
constexpr int kMaxPhraseLength = 38;
constexpr int kMaxSentenceLength = 50;

// A problem in the input, at a line counted from 1.
struct MakeError {
  int line = 0;
  std::string message;
};

// One acrostic as the input file gives it; each value already stripped of
// surrounding blanks. Lines are where the key stood (0 when absent).
struct MakeEntry {
  int line = 0;  // first line of the block
  std::string quoteLine1, quoteLine2, description, phrase, sentence;
  int quotationLine = 0, descriptionLine = 0, phraseLine = 0, sentenceLine = 0;
};

struct MakeInput {
  std::string author;
  int authorLine = 0;
  std::vector<MakeEntry> acrostics;
};

// Reads the whole text; every syntax, key and value problem goes to `errors`
// (in line order), and what could be read goes to `input`.
MakeInput ParseMakeInput(const std::string& text, std::vector<MakeError>& errors);

// Cuts a quotation into the two 50-character quotation lines at the last
// space that keeps the first within 50. False when it cannot be done.
bool SplitQuotation(const std::string& quotation, std::string& line1, std::string& line2);

// The steps of one Add between the zeroed record and the save, as the entry
// screens take them: quotation and layout, description, grid, hidden phrase,
// completion sentence, pools and filler row. Stops at the first refusal and
// returns it; `work` is then as far as the steps got. Draws one number from the
// generator when it gets to the pools.
bool ComposeFromEntry(const MakeEntry& entry, puzzle::WorkRecord& work, MakeError& error);

// Lays out the quotation lines on a fresh record the way the quotation screen
// does; returns the layout code and leaves the upper-cased result in `work`.
int LayOutLines(const std::string& line1, const std::string& line2, puzzle::WorkRecord& work);

// The whole program: arguments without the program name; returns the exit
// status. Files are read and written in the current directory. Models one run
// of the program, so the generator starts from its start-of-run state.
int RunMake(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string MakeHelpText();

}  // namespace oq::creator
