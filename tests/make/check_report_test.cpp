// The report of one acrostic, on grids whose readings are known by hand: the
// verdict from the worst kind of change, the worst listed first and kept by
// the limit, the author's allowed readings and stale ones, changes of a group
// and what the pools leave over, punctuation-only changes marked and hidden,
// and the outcomes of searches that were given up.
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

GridCheck CheckOf(const ReadingGrid& grid, const compose::WordTrie& trie,
                  compose::ReadingLimits limits = compose::ReadingLimits{}) {
  GridCheck check;
  check.outcome = compose::GridOutcome::kSearched;
  check.search = compose::FindReadingGraph(grid, trie, limits);
  compose::FindAlternatives(grid, check);
  return check;
}

// A list graded as scowl's is: `common` words of size 10, `rare` ones of 50,
// the line between them at 35.
struct GradedList {
  GradedList(const ReadingGrid& grid, const std::string& common, const std::string& rare = "")
      : trie(common + rare, compose::ListEntries::kGradedWords, compose::QuotationWords(grid)) {
    trie.GradeListWords(common, compose::ListEntries::kGradedWords, 10);
    trie.GradeListWords(rare, compose::ListEntries::kGradedWords, 50);
    options.trie = &trie;
    options.commonGrade = 35;
  }
  compose::WordTrie trie;
  ReportOptions options;
};

struct Reported {
  GridVerdict status;
  std::string text;
};

Reported Report(const ReadingGrid& grid, const GridCheck& check, const ReportOptions& options = ReportOptions{},
                const std::vector<AllowedReading>& allowed = {}) {
  std::ostringstream out;
  const GridVerdict status = ReportGrid(grid, check, options, out, allowed);
  return {status, out.str()};
}

// CAT may read BAT with the phrase's B; ONE and ALL trade places, each
// column keeping its letters.
const ReadingGrid kPlanted = GridOf({"CAT ONE", "    ALL"}, "BQQQ");

TEST(CheckReport, TheVerdictIsTheWorstKind) {
  const struct {
    const char* name;
    ReadingGrid grid;
    std::string common, rare;
    GridVerdict verdict;
    const char* text;
  } cases[] = {
      {"only the leftovers change", GridOf({"CAT", "   "}, "BQQ"), "bat\n", "", GridVerdict::kUniqueGivenPhrase,
       "  unique given the hidden phrase: 1 exposed by the phrase\n"
       "  1 other reading\n"
       "  1. exposed by the phrase: CAT -> BAT\n"
       "     reads [BAT]\n"
       "     row 1 column 1\n"
       "     leaves over C (not B) in column 1\n"},
      // Column 2 or 3 may trade its letters: two changes, BOT and BAG in both.
      {"a trade of common words", GridOf({"BAT", "BOG"}), "bag\nbot\n", "", GridVerdict::kAmbiguous,
       "  ambiguous: 2 ambiguous\n"
       "  3 other readings of 2 groups of changes that combine freely (2 x 2 = 4 ways\n"
       "  with the quotation's)\n"
       "  1. ambiguous, group 1: BAT / BOG -> BOT / BAG\n"
       "     reads [BOT] [BAG]\n"
       "     row 1 column 2; row 2 column 2\n"
       "     rows 1 and 2 trade their letters in column 2 (A/O)\n"
       "     the hidden phrase plays no part: only rewording removes it\n"
       "  2. ambiguous, group 2: BAT / BOG -> BAG / BOT\n"
       "     reads [BAG] [BOT]\n"
       "     row 1 column 3; row 2 column 3\n"
       "     rows 1 and 2 trade their letters in column 3 (G/T)\n"
       "     the hidden phrase plays no part: only rewording removes it\n"},
      {"a trade that needs a rare word", GridOf({"BAT", "BOG"}), "bag\n", "bot\n", GridVerdict::kWeak,
       "  weak: 2 weak\n"
       "  3 other readings of 2 groups of changes that combine freely (2 x 2 = 4 ways\n"
       "  with the quotation's)\n"
       "  1. weak, group 1: BAT / BOG -> BOT / BAG\n"
       "     reads [BOT] [BAG]\n"
       "     row 1 column 2; row 2 column 2\n"
       "     rare word: BOT\n"
       "     rows 1 and 2 trade their letters in column 2 (A/O)\n"
       "     the hidden phrase plays no part: only rewording removes it\n"
       "  2. weak, group 2: BAT / BOG -> BAG / BOT\n"
       "     reads [BAG] [BOT]\n"
       "     row 1 column 3; row 2 column 3\n"
       "     rare word: BOT\n"
       "     rows 1 and 2 trade their letters in column 3 (G/T)\n"
       "     the hidden phrase plays no part: only rewording removes it\n"},
      {"no other reading", GridOf({"CAT", "   "}, "BQQ"), "", "", GridVerdict::kUnique, "  unique\n"},
  };
  for (const auto& c : cases) {
    const GradedList list(c.grid, c.common, c.rare);
    const Reported r = Report(c.grid, CheckOf(c.grid, list.trie), list.options);
    EXPECT_EQ(r.status, c.verdict) << c.name;
    EXPECT_EQ(r.text, c.text) << c.name;
  }
}

TEST(CheckReport, ThePlantedTradeComesFirstAndTheLimitKeepsIt) {
  GradedList list(kPlanted, "bat\n");
  const GridCheck check = CheckOf(kPlanted, list.trie);
  const Reported all = Report(kPlanted, check, list.options);
  EXPECT_EQ(all.status, GridVerdict::kAmbiguous);
  EXPECT_EQ(all.text,
            "  ambiguous: 1 ambiguous, 1 exposed by the phrase\n"
            "  3 other readings of 2 groups of changes that combine freely (2 x 2 = 4 ways\n"
            "  with the quotation's)\n"
            "  1. ambiguous, group 2: ONE / ALL -> ALL / ONE\n"
            "     reads CAT [ALL] [ONE]\n"
            "     row 1 columns 5-7; row 2 columns 5-7\n"
            "     rows 1 and 2 trade their letters in columns 5-7 (A/O, L/N, E/L)\n"
            "     the hidden phrase plays no part: only rewording removes it\n"
            "  2. exposed by the phrase, group 1: CAT -> BAT\n"
            "     reads [BAT] ONE ALL\n"
            "     row 1 column 1\n"
            "     leaves over C (not B) in column 1\n");
  list.options.limit = 1;
  const Reported cut = Report(kPlanted, check, list.options);
  EXPECT_EQ(cut.status, GridVerdict::kAmbiguous);
  EXPECT_NE(cut.text.find("  1. ambiguous, group 2: ONE / ALL -> ALL / ONE\n"), std::string::npos) << cut.text;
  EXPECT_EQ(cut.text.find("  2. "), std::string::npos) << cut.text;
  EXPECT_NE(cut.text.find("  (left out by --limit: 1 exposed by the phrase)\n"), std::string::npos) << cut.text;
}

TEST(CheckReport, AnAllowedReadingNoLongerCountsAndAStaleOneIsTold) {
  const GradedList list(kPlanted, "bat\n");
  const GridCheck check = CheckOf(kPlanted, list.trie);
  const std::vector<std::pair<std::string, bool>> forms = {
      {"ALL / ONE", true}, {"one/all -> all/one", true}, {"  all  /  one ", true}, {"ONE / ALL", false},
      {"ONE / ALL -> ALL / TWO", false}};
  for (const auto& [form, matches] : forms) {
    const Reported r = Report(kPlanted, check, list.options, {{7, form}});
    EXPECT_EQ(r.status, matches ? GridVerdict::kUniqueGivenPhrase : GridVerdict::kAmbiguous) << form;
    EXPECT_EQ(r.text.find("matches no other reading") == std::string::npos, matches) << form << "\n" << r.text;
  }
  const Reported r = Report(kPlanted, check, list.options, {{7, "all / one"}, {9, "DOG / YOU"}});
  EXPECT_EQ(r.text,
            "  unique given the hidden phrase: 1 exposed by the phrase, 1 allowed\n"
            "  3 other readings of 2 groups of changes that combine freely (2 x 2 = 4 ways\n"
            "  with the quotation's)\n"
            "  1. exposed by the phrase, group 1: CAT -> BAT\n"
            "     reads [BAT] ONE ALL\n"
            "     row 1 column 1\n"
            "     leaves over C (not B) in column 1\n"
            "  2. allowed (ambiguous), group 2: ONE / ALL -> ALL / ONE\n"
            "     reads CAT [ALL] [ONE]\n"
            "     row 1 columns 5-7; row 2 columns 5-7\n"
            "     rows 1 and 2 trade their letters in columns 5-7 (A/O, L/N, E/L)\n"
            "     the hidden phrase plays no part: only rewording removes it\n"
            "  allow: DOG / YOU (line 9) matches no other reading; remove it\n");
  // On a unique grid every allow: is stale.
  const ReadingGrid unique = GridOf({"CAT", "   "}, "BQQ");
  const GradedList none(unique, "");
  EXPECT_EQ(Report(unique, CheckOf(unique, none.trie), none.options, {{3, "BAT"}}).text,
            "  unique\n"
            "  allow: BAT (line 3) matches no other reading; remove it\n");
}

TEST(CheckReport, ExposedAloneButNotTogether) {
  // Row 1 may read BAT with the phrase's B, leaving C over: exposed. Row 2
  // may read CAR only with that C, and then row 1 must read BAT: together
  // they trade B and C in column 1 and leave the phrase's letters.
  const ReadingGrid grid{{"CAT", "BAR"}, {"CBB", "AA", "TR"}};
  const GradedList list(grid, "bat\ncar\n");
  const Reported r = Report(grid, CheckOf(grid, list.trie), list.options);
  EXPECT_EQ(r.status, GridVerdict::kAmbiguous);
  EXPECT_NE(r.text.find("  ambiguous: 2 ambiguous, 1 exposed by the phrase\n"), std::string::npos) << r.text;
  EXPECT_NE(r.text.find("  1. ambiguous, group 1: CAT / BAR -> BAT / CAR\n"), std::string::npos) << r.text;
  EXPECT_NE(r.text.find("  3. exposed by the phrase, group 1: CAT -> BAT\n"), std::string::npos) << r.text;
}

TEST(CheckReport, ChangesOfAGroupAndWhatThePoolsLeaveOver) {
  const struct {
    const char* name;
    ReadingGrid grid;
    std::vector<std::string> list;
    const char* text;
  } cases[] = {
      {"one spare B for two words", GridOf({"CAT", "CAT", "   "}, "BQQ"), {"BAT"},
       "  unique given the hidden phrase: 2 exposed by the phrase\n"
       "  2 other readings; they are one of 2 changes\n"
       "  1. exposed by the phrase: CAT -> BAT\n"
       "     reads [BAT] CAT\n"
       "     row 1 column 1\n"
       "     leaves over C (not B) in column 1\n"
       "  2. exposed by the phrase: CAT -> BAT\n"
       "     reads CAT [BAT]\n"
       "     row 2 column 1\n"
       "     leaves over C (not B) in column 1\n"},
      {"changes that only partly combine", GridOf({"CAT", "   "}, "BOR"), {"BAT", "CAR", "BAR", "COT"},
       "  unique given the hidden phrase: 3 exposed by the phrase\n"
       "  4 other readings; they are made of 3 changes, not all of which go together\n"
       "  1. exposed by the phrase: CAT -> BAT\n"
       "     reads [BAT]\n"
       "     row 1 column 1\n"
       "     leaves over C (not B) in column 1\n"
       "  2. exposed by the phrase: CAT -> COT\n"
       "     reads [COT]\n"
       "     row 1 column 2\n"
       "     leaves over A (not O) in column 2\n"
       "  3. exposed by the phrase: CAT -> CAR\n"
       "     reads [CAR]\n"
       "     row 1 column 3\n"
       "     leaves over T (not R) in column 3\n"},
      {"a moved apostrophe", ReadingGrid{{"DON'T"}, {"D", "O", "N", "'T", "T'"}}, {"DONT"},
       "  unique given the hidden phrase: 1 exposed by the phrase\n"
       "  1 other reading\n"
       "  1. exposed by the phrase: DON'T -> DONT'  (punctuation only)\n"
       "     reads [DONT']\n"
       "     row 1 columns 4-5\n"
       "     leaves over ' (not T) in column 4, T (not ') in column 5\n"},
  };
  for (const auto& c : cases) {
    const compose::WordTrie trie(c.list, compose::QuotationWords(c.grid));
    const Reported r = Report(c.grid, CheckOf(c.grid, trie));
    EXPECT_EQ(r.status, GridVerdict::kUniqueGivenPhrase) << c.name;
    EXPECT_EQ(r.text, c.text) << c.name;
  }
}

TEST(CheckReport, PunctuationOnlyChangesCanBeHidden) {
  // DON'T may also read DONT', and CAT BAT: one change of each kind.
  const ReadingGrid grid{{"DON'T CAT"}, {"D", "O", "N", "'T", "T'", " ", "CB", "A", "T"}};
  const compose::WordTrie trie({"DONT", "BAT"}, compose::QuotationWords(grid));
  const GridCheck check = CheckOf(grid, trie);
  ReportOptions options;
  options.hidePunctuation = true;
  EXPECT_EQ(Report(grid, check, options).text,
            "  unique given the hidden phrase: 2 exposed by the phrase\n"
            "  3 other readings of 2 groups of changes that combine freely (2 x 2 = 4 ways\n"
            "  with the quotation's)\n"
            "  1. exposed by the phrase, group 2: CAT -> BAT\n"
            "     reads DON'T [BAT]\n"
            "     row 1 column 7\n"
            "     leaves over C (not B) in column 7\n"
            "  (1 change that only moves punctuation not shown)\n");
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

  const compose::WordTrie trie(words, compose::QuotationWords(trapped));
  GridCheck check = CheckOf(trapped, trie, limits);
  Reported r = Report(trapped, check, options);
  EXPECT_EQ(r.status, GridVerdict::kUndecided);
  EXPECT_EQ(r.text, "  undecided after 2.5 s\n");

  check.outcome = compose::GridOutcome::kCutShort;
  EXPECT_EQ(Report(trapped, check, options).text, "  undecided: the run's time limit of 60 s was up\n");
  check.outcome = compose::GridOutcome::kNotStarted;
  r = Report(trapped, check, options);
  EXPECT_EQ(r.status, GridVerdict::kUndecided);
  EXPECT_EQ(r.text, "  not searched: the run's time limit of 60 s was up\n");

  // The first path the search takes, made to read: what was found is shown
  // whole, as the search left it.
  std::vector<std::string> more = words;
  more.push_back("AAAAAAAAAAAAX");
  more.push_back("BABABABABABY");
  asked = 0;
  const compose::WordTrie moreTrie(more, compose::QuotationWords(trapped));
  check = CheckOf(trapped, moreTrie, limits);
  r = Report(trapped, check, options);
  EXPECT_EQ(r.status, GridVerdict::kAmbiguous);
  EXPECT_EQ(r.text.substr(0, r.text.find("     row")),
            "  ambiguous: 1 ambiguous among 1 other reading found before the search gave up after 2.5 s\n"
            "  1. ambiguous: BBBBBBBBBBBBX / AAAAAAAAAAAY / ABABABABABAB -> AAAAAAAAAAAAX / BABABABABABY / "
            "BBBBBBBBBBBB\n"
            "     reads [AAAAAAAAAAAAX] [BABABABABABY] [BBBBBBBBBBBB]\n");
}

}  // namespace
}  // namespace oq::make
