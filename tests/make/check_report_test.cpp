// The report of one acrostic, on grids whose readings are known by hand: a
// single change, groups that combine freely, changes that exclude one another
// or only partly combine, what the pools leave over, punctuation-only changes
// marked and hidden, the limit on changes shown, and the outcomes of searches
// that were given up.
#include "make/check_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "compose/reading_grids.h"
#include "compose/trapped_grid.h"
#include "make/make_check.h"

namespace oq::make {
namespace {

using compose::GridCheck;
using compose::ReadingGrid;
using oq::testing::GridOf;

GridCheck CheckOf(const ReadingGrid& grid, const std::vector<std::string>& list,
                  compose::ReadingLimits limits = compose::ReadingLimits{}) {
  const compose::WordTrie trie(list, compose::QuotationWords(grid));
  GridCheck check;
  check.outcome = compose::GridOutcome::kSearched;
  check.search = compose::FindReadingGraph(grid, trie, limits);
  if (check.search.complete && check.search.verdict == compose::ReadingVerdict::kNotUnique)
    check.alternatives = compose::AlternativesOf(check.search.graph, grid);
  return check;
}

struct Reported {
  int status;
  std::string text;
};

Reported Report(const ReadingGrid& grid, const GridCheck& check, const ReportOptions& options = ReportOptions{}) {
  std::ostringstream out;
  const int status = ReportGrid(grid, check, options, out);
  return {status, out.str()};
}

TEST(CheckReport, ChangesWithTheirSquaresAndWhatThePoolsLeaveOver) {
  const struct {
    const char* name;
    ReadingGrid grid;
    std::vector<std::string> list;
    const char* text;
  } cases[] = {
      {"one change", GridOf({"CAT", "   "}, "BQQ"), {"BAT"},
       "  not unique: 1 other reading:\n"
       "  1. CAT -> BAT\n"
       "     row 1 column 1\n"
       "     leaves over C (not B) in column 1\n"},
      {"two swaps that combine freely", GridOf({"AB CD", "BA DC"}), {"AB", "BA", "CD", "DC"},
       "  not unique: 3 other readings; these 2 groups of changes combine freely\n"
       "  (2 x 2 = 4 ways with the quotation's):\n"
       "  1. AB / BA -> BA / AB\n"
       "     row 1 columns 1-2; row 2 columns 1-2\n"
       "     leaves over the same letters\n"
       "  2. CD / DC -> DC / CD\n"
       "     row 1 columns 4-5; row 2 columns 4-5\n"
       "     leaves over the same letters\n"},
      {"one spare B for two words", GridOf({"CAT", "CAT", "   "}, "BQQ"), {"BAT"},
       "  not unique: 2 other readings:\n"
       "  1. one of these 2 changes:\n"
       "     1.1 CAT -> BAT\n"
       "         row 1 column 1\n"
       "         leaves over C (not B) in column 1\n"
       "     1.2 CAT -> BAT\n"
       "         row 2 column 1\n"
       "         leaves over C (not B) in column 1\n"},
      {"changes that only partly combine", GridOf({"CAT", "   "}, "BOR"), {"BAT", "CAR", "BAR", "COT"},
       "  not unique: 4 other readings:\n"
       "  1. 4 readings made of these 3 changes, not all of which go together:\n"
       "     1.1 CAT -> BAT\n"
       "         row 1 column 1\n"
       "         leaves over C (not B) in column 1\n"
       "     1.2 CAT -> COT\n"
       "         row 1 column 2\n"
       "         leaves over A (not O) in column 2\n"
       "     1.3 CAT -> CAR\n"
       "         row 1 column 3\n"
       "         leaves over T (not R) in column 3\n"},
      {"a moved apostrophe", ReadingGrid{{"DON'T"}, {"D", "O", "N", "'T", "T'"}}, {"DONT"},
       "  not unique: 1 other reading:\n"
       "  1. DON'T -> DONT'  (punctuation only)\n"
       "     row 1 columns 4-5\n"
       "     leaves over ' (not T) in column 4, T (not ') in column 5\n"},
  };
  for (const auto& c : cases) {
    const Reported r = Report(c.grid, CheckOf(c.grid, c.list));
    EXPECT_EQ(r.status, kCheckNotUnique) << c.name;
    EXPECT_EQ(r.text, c.text) << c.name;
  }
}

TEST(CheckReport, PunctuationOnlyChangesCanBeHiddenAndLongListsCut) {
  // DON'T may also read DONT', and CAT BAT: one change of each kind.
  const ReadingGrid grid{{"DON'T CAT"}, {"D", "O", "N", "'T", "T'", " ", "CB", "A", "T"}};
  const GridCheck check = CheckOf(grid, {"DONT", "BAT"});
  ReportOptions options;
  options.hidePunctuation = true;
  EXPECT_EQ(Report(grid, check, options).text,
            "  not unique: 3 other readings; these 2 groups of changes combine freely\n"
            "  (2 x 2 = 4 ways with the quotation's):\n"
            "  2. CAT -> BAT\n"
            "     row 1 column 7\n"
            "     leaves over C (not B) in column 7\n"
            "  (1 change that only moves punctuation not shown)\n");
  options = ReportOptions{};
  options.limit = 1;
  EXPECT_EQ(Report(grid, check, options).text,
            "  not unique: 3 other readings; these 2 groups of changes combine freely\n"
            "  (2 x 2 = 4 ways with the quotation's):\n"
            "  1. DON'T -> DONT'  (punctuation only)\n"
            "     row 1 columns 4-5\n"
            "     leaves over ' (not T) in column 4, T (not ') in column 5\n"
            "  (1 more change not shown; --limit shows more)\n");
}

TEST(CheckReport, SearchesThatWereGivenUp) {
  const ReadingGrid trapped = GridOf(oq::testing::TrappedRows(12), "QZ");
  const std::vector<std::string> words = oq::testing::TrappedWords(12);
  compose::ReadingLimits limits;
  int asked = 0;
  limits.expired = [&asked] { return ++asked == 3; };
  ReportOptions options;
  options.timeLimit = 2.5;
  options.runTimeLimit = 60;

  GridCheck check = CheckOf(trapped, words, limits);
  Reported r = Report(trapped, check, options);
  EXPECT_EQ(r.status, kCheckUndecided);
  EXPECT_EQ(r.text, "  undecided after 2.5 s\n");

  check.outcome = compose::GridOutcome::kCutShort;
  EXPECT_EQ(Report(trapped, check, options).text, "  undecided: the run's time limit of 60 s was up\n");
  check.outcome = compose::GridOutcome::kNotStarted;
  r = Report(trapped, check, options);
  EXPECT_EQ(r.status, kCheckUndecided);
  EXPECT_EQ(r.text, "  not searched: the run's time limit of 60 s was up\n");

  // The first path the search takes, made to read: what was found is shown
  // whole, as the search left it.
  std::vector<std::string> more = words;
  more.push_back("AAAAAAAAAAAAX");
  more.push_back("BABABABABABY");
  asked = 0;
  check = CheckOf(trapped, more, limits);
  r = Report(trapped, check, options);
  EXPECT_EQ(r.status, kCheckNotUnique);
  EXPECT_EQ(r.text,
            "  not unique: 1 other reading found before the search gave up after 2.5 s:\n"
            "    [AAAAAAAAAAAAX] [BABABABABABY] [BBBBBBBBBBBB]\n");
}

}  // namespace
}  // namespace oq::make
