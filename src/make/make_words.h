// The word list of --check, --grade and --print: the options that choose it,
// parsed in one place so that the three take them alike, and its loading
// from disk (Debian's scowl by commonness, an author's list, or the fallback).
// The check reads the whole list; a grade knows only its common part, which
// CommonWords makes a trie of. The tries themselves are compose/word_list.h's.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "compose/word_filter.h"
#include "compose/word_list.h"

namespace oq::make {

// Debian's scowl: English words in files by commonness, the default list.
constexpr const char kScowlFolder[] = "/usr/share/dict/scowl";
// Where scowl is missing: Debian's wamerican, every word taken as common.
constexpr const char kDefaultWordList[] = "/usr/share/dict/words";

// scowl's sizes: a file of size N holds the words first met at N, commoner
// the smaller N is.
constexpr int kScowlSizes[] = {10, 20, 35, 40, 50, 55, 60, 70, 80, 95};
constexpr int kDefaultListSize = 60;
constexpr int kDefaultCommonSize = 35;

// Where the default lists are looked for, so that tests can set them.
struct WordPlaces {
  std::string scowlFolder = kScowlFolder;
  std::string defaultWordList = kDefaultWordList;
};

struct WordOptions {
  std::string words;  // empty: the default list
  bool allWords = false;
  int listSize = 0, commonSize = 0;  // 0: the defaults

  int ListSize() const { return listSize ? listSize : kDefaultListSize; }
  int CommonSize() const { return commonSize ? commonSize : kDefaultCommonSize; }
};

// Takes args[i] when it is one of the options (--words FILE, --all-words,
// --list-size N, --common-size N), moving i onto its value: 1 when it was
// one, 0 when args[i] is something else, -1 when it is refused, with the
// problem, such as "--words needs a file name", in `problem`.
int ParseWordOption(const std::vector<std::string>& args, std::size_t& i, WordOptions& options,
                    std::string& problem);
// Whether the options chosen go together, once all are parsed; the problem
// when they do not.
bool WordOptionsAgree(const WordOptions& options, std::string& problem);

// A list as read: its text, how its entries are read, and where it is
// graded the parts of the text by size, commonest first.
struct WordList {
  bool found = false;  // false: no list at all (LoadWordList's `quiet`)
  std::string text;
  compose::ListEntries entries = compose::ListEntries::kPlainWords;
  std::vector<compose::WordTrie::GradedPart> parts;  // empty: not graded
  // The words up to this grade are common; 0 when the list is not graded,
  // and every word of it is.
  int commonGrade = 0;
  // What a report calls the whole list and its common part: a file name, or
  // "scowl's English words of sizes up to 60 in /usr/share/dict/scowl".
  std::string shown, commonShown;
  // The fallback was read for want of scowl; the folder looked in.
  bool scowlMissing = false;
  std::string scowlFolder;

  // The common words: the start of the text, as the parts are commonest first.
  std::string_view CommonText() const;
};

// Reads the list the options choose; false, with the problem reported on
// `err`, when it cannot be read or there is none. With `quiet`, having no
// default list at all is no error: `list.found` is then false.
bool LoadWordList(const WordOptions& options, const WordPlaces& places, WordList& list, std::ostream& err,
                  bool quiet = false);

// The common words of the list alone, for the grade of --grade and --print:
// the trie a grade reads as --check's trie up to the common grade
// (compose::KnownWords), without the rarer words the search needs.
compose::WordTrie CommonWords(const WordList& list);

}  // namespace oq::make
