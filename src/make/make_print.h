// oquilane-make --print: a puzzle file's acrostics as plain-text pages to be
// solved on paper, one page per acrostic, separated by form feeds so that a
// printer starts each on a new sheet. The grid keeps the screen's spacing;
// the file is only read, so the installed sample prints too.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "compose/word_list.h"
#include "make/make_words.h"
#include "puzzle/acrostic_record.h"

namespace oq::make {

// Every line of a page fits in this many columns.
constexpr int kPageWidth = 80;

enum class PageCharset {
  kAscii,  // the frame in + - = |, anything else outside ASCII as ?
  kUtf8,   // the frame in box-drawing characters, text as its CP437 glyphs
};

// What the first line of a page says about where the acrostic comes from.
struct PageHeading {
  std::string fileName;  // shown as given, cut to fit
  int number = 0;        // 1..count
  int count = 0;
  int grade = 0;         // 1..5, or 0 when not known
};

// The page of one acrostic that passed the record check, every line ending
// in "\n": the heading, the author, the clue, the grid at its start (blank
// squares as #, letter squares empty) over the pools as stored, and the
// completion text.
std::string PuzzlePage(const puzzle::AcrosticRecord& record, const std::string& author,
                       const PageHeading& heading, PageCharset charset);
// The same acrostic solved: the grid with every character in place and the
// hidden phrase.
std::string SolutionPage(const puzzle::AcrosticRecord& record, const std::string& author,
                         const PageHeading& heading, PageCharset charset);

// The letters the pools hold beyond the grid's characters: the hidden
// phrase, without its spaces, as the creator stored it.
std::string HiddenPhraseOf(const puzzle::AcrosticRecord& record);

// Prints acrostics `numbers` of the puzzle file at `path` (every acrostic a
// player is offered when `numbers` is empty) to `out`, each page's heading
// with the acrostic's grade when `words` is given. A damaged record, or a
// number the file does not hold, is reported on `err` and skipped. Returns 0
// when every page was printed, 1 otherwise.
int PrintPuzzleFile(const std::string& path, const std::vector<int>& numbers, bool solution,
                    PageCharset charset, std::ostream& out, std::ostream& err,
                    const compose::WordTrie* words = nullptr);

// UTF-8 when the user's locale (LC_ALL, LC_CTYPE, LANG) uses it.
PageCharset CharsetOfLocale();

// The options after --print (--solution, the word options, PUZZLE.OQL,
// N...), as the program takes them; 2 for arguments it cannot take. The
// grade is made with the common words of the list the word options choose
// (make_words.h), looked for in `places`.
int RunPrint(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const WordPlaces& places);
int RunPrint(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string PrintUsageLine();
std::string PrintHelpText();

}  // namespace oq::make
