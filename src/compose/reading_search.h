// Whether a grid has one reading only. A reading puts into every letter square
// a character of its own column's pool, each pool character used at most once,
// so that every token of every row (a run of letter squares between blank
// squares) is made of words of the list (word_list.h). The quotation is one
// reading; the search looks for the others, column by column over the trie.
// The command that loads lists and prints is make_check.h.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "compose/word_list.h"
#include "puzzle/acrostic_record.h"

namespace oq::compose {

constexpr int kMaxReadingRows = 4;

// The grid of one acrostic as the search sees it.
struct ReadingGrid {
  // One text per grid row, all the same length (the columns): the quotation's
  // character in each square, a space for a blank square.
  std::vector<std::string> quotation;
  // One text per column: the characters of its pool, in any order.
  std::vector<std::string> pools;
};

// The grid of a record's answers. Nothing, with the reason in `problem`, when
// the record is damaged or holds what no creator writes: a pool character that
// is not a letter or punctuation, or a pool that lacks its column's letters.
std::optional<ReadingGrid> GridFromRecord(const puzzle::AcrosticRecord& record, std::string& problem);

// A token of a row: its first column (from 0) and its length.
struct RowToken {
  int start = 0;
  int length = 0;
};
std::vector<RowToken> TokensOfRow(const std::string& row);

// The words of the quotation, for the trie's extra words: each token through
// WordsOfToken.
std::vector<std::string> QuotationWords(const ReadingGrid& grid);

struct ReadingLimits {
  // Other readings to find before stopping; at least 1.
  int maxOthers = 5;
  // Asked every kStepsPerDeadlineCheck steps; the search gives up once it
  // answers true. Empty: no limit.
  std::function<bool()> expired;
};
constexpr std::uint64_t kStepsPerDeadlineCheck = 1024;

enum class ReadingVerdict {
  kUnique,     // every reading looked at: the quotation is the only one
  kNotUnique,  // `others` holds at least one other reading
  kUndecided,  // given up before any other reading was found
  kNoReading,  // not even the quotation reads (a grid GridFromRecord refuses)
};

struct ReadingResult {
  ReadingVerdict verdict = ReadingVerdict::kUndecided;
  // Other readings, in the shape of ReadingGrid::quotation, in search order.
  std::vector<std::vector<std::string>> others;
  // Whether `others` is every other reading (the search ran to its end).
  bool complete = false;
  std::uint64_t steps = 0;  // characters tried in squares
};

// Looks for readings other than the quotation. The quotation's own words
// count as words (they must be in `trie`, at least as extra words); other
// extra words of the trie do not. Each distinct reading is found once,
// however many equal characters a pool holds.
ReadingResult FindOtherReadings(const ReadingGrid& grid, const WordTrie& trie, const ReadingLimits& limits);

}  // namespace oq::compose
