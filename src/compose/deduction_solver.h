// A solver that fills a grid the way a person does: from what the player
// sees (which squares are blank, and the pools) and a list of words, never
// from the answer, one named deduction after another, the easiest that gets
// anywhere first. What it needed to finish, or where it got stuck, is what
// puzzle_grade.h makes a grade of. The reading search (reading_search.h)
// answers another question, whether a grid has more than one reading.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "compose/reading_search.h"
#include "compose/word_list.h"

namespace oq::compose {

// What a player sees of an acrostic before the first move.
struct PuzzleView {
  // One text per grid row, one character per column: kBlankSquare or
  // kLetterSquare.
  std::vector<std::string> squares;
  // One text per column: the characters of its pool, in any order. A pool
  // holds its column's characters and a hidden phrase letter for each blank
  // square of the column.
  std::vector<std::string> pools;
};
constexpr char kBlankSquare = '#';
constexpr char kLetterSquare = '.';

// The grid's shape and pools, without its characters.
PuzzleView ViewOf(const ReadingGrid& grid);

// The deductions, easiest first. A round uses the first of them that fills a
// square or rules a letter out somewhere, everywhere it does so at once.
enum class DeductionRule {
  // A column whose pool has one kind of character left: its open squares
  // take it.
  kLastLetter,
  // A word of which one list word fits its length, its known letters and
  // the pools of its columns: it is that word.
  kOnlyWord,
  // A square where every word that fits its row's word has the same letter,
  // or where the pool and the other squares of its column leave one letter.
  kOneLetterFits,
  // A letter the column's open squares must take, since its pool holds more
  // of it than the column's blank squares can account for, and that only so
  // many of its squares can take given the words through them.
  kOnlySquare,
  // The column's open squares share out its pool: a letter is ruled out of a
  // square when no way of giving every open square of the column a letter of
  // its own, each fitting the square's word, gives it that letter.
  kPoolShare,
  // A word tried in a square's row and refuted: with it, the deductions
  // above lead to a word that nothing fits or a pool that cannot be shared.
  kTrial,
};
constexpr int kDeductionRules = 6;

// The rule's name in a few words, for reports: "one letter left".
const char* DeductionRuleName(DeductionRule rule);

struct DeductionLimits {
  // Words of more than this many fitting words are not tried (kTrial).
  std::size_t maxTrialWords = 6;
  // A word with more fitting list words than this is taken as one the list
  // does not know, as a word that fits nothing is.
  std::size_t maxFittingWords = 4096;
  // Choices made in all, those taken back included, before giving up.
  int maxChoices = 200;
  // Fillings of words looked at, before giving up: over a hundred times what
  // the hardest acrostic of the collection takes.
  std::uint64_t maxWork = std::uint64_t{8} << 20;
};

struct Deduction {
  // The grid as far as the deductions got, in the shape of
  // ReadingGrid::quotation: ' ' for a blank square, kUnfilled for a square
  // they did not fill.
  std::vector<std::string> grid;
  static constexpr char kUnfilled = '_';
  // Rounds in which each rule (by its number) was the one used.
  std::array<int, kDeductionRules> rounds{};
  int totalRounds = 0;
  int letterSquares = 0;
  int filledSquares = 0;
  // Every square filled by the deductions alone.
  bool finished = false;
  // The deductions met a word that nothing fits any more or a pool that
  // cannot be shared out: the grid holds a word the list does not have, and
  // a likelier one misled them.
  bool contradiction = false;
  // Choices on the way to the finished grid, and choices taken back.
  int choices = 0;
  int guesses = 0;
  // The solver gave up for the work it took (DeductionLimits::maxWork).
  bool gaveUp = false;
  std::uint64_t work = 0;  // fillings looked at

  bool Used(DeductionRule rule) const { return rounds[static_cast<std::size_t>(rule)] > 0; }
};

// The words the solver knows: a list's common words, the same for every
// acrostic, as a reader brings them to it; never a quotation's own words,
// which are the answer's.
struct KnownWords {
  // The list words of a trie, a trie's extra words never; of a graded list
  // those of grades up to `upToGrade` alone, unless it is 0. The rest of
  // the trie is as if it were not there, so the check's trie, which holds
  // rarer words and the quotations' for its search, grades as a trie of
  // the known words alone would.
  const WordTrie& list;
  int upToGrade = 0;
};

// Solves `view` with the known words. The same view and words give the same
// record on every machine; the words count, not the trie that holds them.
//
// A row's word reads as the reading search reads it: known words apart by
// hyphens, punctuation around each; and, as a reader takes them, a known
// word followed by 'S. A word that no known word fits at the start, or too
// many do, is left to the pools alone.
Deduction SolveByDeduction(const PuzzleView& view, const KnownWords& words, const DeductionLimits& limits = {});
// With every list word of `words`.
Deduction SolveByDeduction(const PuzzleView& view, const WordTrie& words, const DeductionLimits& limits = {});

}  // namespace oq::compose
