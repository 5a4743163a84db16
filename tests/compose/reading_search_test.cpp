// The reading search: a creator-made acrostic that one extra word makes
// ambiguous (with equal letters in a pool met once), tokens with punctuation,
// the limits on readings and on time, grids the record cannot give, and a
// seeded comparison with a plain enumeration of every way to fill a grid.
#include "compose/reading_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "compose/column_pools.h"
#include "compose/entry_rules.h"
#include "compose/random_generator.h"
#include "reading_grids.h"
#include "support/seeded_random.h"
#include "trapped_grid.h"

namespace oq::compose {
namespace {

using oq::testing::Rows;

using oq::testing::GridOf;

// The quotation's own words always go in beside the list, so a grid can still read as its
// quotation when the list is empty.
WordTrie TrieFor(const ReadingGrid& grid, const std::vector<std::string>& list) {
  return WordTrie(list, QuotationWords(grid));
}

// Only the cap on other readings is set here; a test that needs a deadline fills in its own
// ReadingLimits and calls FindOtherReadings itself. The trie is a temporary that lives until that
// call returns.
ReadingResult Search(const ReadingGrid& grid, const std::vector<std::string>& list, int maxOthers = 100) {
  ReadingLimits limits;
  limits.maxOthers = maxOthers;
  return FindOtherReadings(grid, TrieFor(grid, list), limits);
}

// The first acrostic of a run as the creator makes it: the quotation laid
// out, the pools scrambled, the phrase's letters in the blanks' pool slots.
puzzle::AcrosticRecord CreatorRecord(const std::string& quotation, const std::string& phrase) {
  puzzle::WorkRecord work;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so do not
  // compile in a function that returns one.
  EXPECT_EQ(AcceptQuotation(work, quotation, ""), 0);
  BuildGridCells(work);
  AcceptHiddenPhrase(work, phrase);
  // The random source is reset before the pools are filled, so the scramble does not depend on
  // which tests ran earlier, and again afterwards, so the draws made here do not carry over into
  // later ones.
  ResetRandom();
  FillColumnPools(work);
  ResetRandom();
  return work.acrostic;
}

puzzle::AcrosticRecord StitchRecord() { return CreatorRecord("A stitch in time saves nine men", "proverbs"); }

// A refused record gives an empty grid after the failed EXPECT instead of dereferencing nothing;
// the tests that then ASSERT on the quotation stop there.
ReadingGrid GridOfRecord(const puzzle::AcrosticRecord& record) {
  std::string problem;
  auto grid = GridFromRecord(record, problem);
  EXPECT_TRUE(grid) << problem;
  return grid ? *grid : ReadingGrid{};
}

TEST(ReadingSearch, OneWordMakesTheAcrosticAmbiguousInOnePlace) {
  // The phrase has 17 letters (4 + 9 + 4), one for each blank square of the three rows: 8, 8 and
  // 1.
  const ReadingGrid grid = GridOfRecord(CreatorRecord("To err is human to forgive divine.", "poet alexander pope"));
  ASSERT_EQ(grid.quotation, (Rows{"TO ERR IS      ", "       HUMAN TO", "FORGIVE DIVINE."}));

  // ERE needs an E in the sixth column, whose own squares hold R and V, so the E can only be a
  // phrase letter from the blank's pool slot. The search below keeps TIN and DIVE and drops ERE,
  // which pins the ambiguity on that one word.
  const ReadingResult ambiguous = Search(grid, {"ERE", "TIN", "DIVE"});
  EXPECT_EQ(ambiguous.verdict, ReadingVerdict::kNotUnique);
  EXPECT_TRUE(ambiguous.complete);
  EXPECT_EQ(ambiguous.others, (std::vector<Rows>{{"TO ERE IS      ", "       HUMAN TO", "FORGIVE DIVINE."}}));

  const ReadingResult unique = Search(grid, {"TIN", "DIVE"});
  EXPECT_EQ(unique.verdict, ReadingVerdict::kUnique);
  EXPECT_TRUE(unique.complete);
  EXPECT_TRUE(unique.others.empty());
}

TEST(ReadingSearch, EqualLettersInAPoolGiveOneReading) {
  const ReadingGrid grid = GridOfRecord(StitchRecord());
  ASSERT_EQ(grid.quotation, (Rows{"A STITCH IN", " TIME SAVES", " NINE MEN  "}));
  // The last column's pool is N, S and the phrase's last letter, S again.
  std::string last = grid.pools[10];
  // The creator scrambles each pool, so only its sorted letters can be compared.
  std::sort(last.begin(), last.end());
  ASSERT_EQ(last, "NSS");

  // The quotation's own words already read in another order; IS adds one
  // reading to each order, whichever S goes up.
  EXPECT_EQ(Search(grid, {}).others, (std::vector<Rows>{{"A STITCH IN", " NINE SAVES", " TIME MEN  "}}));
  // Two orders of TIME and NINE times two endings, IN or IS, make four readings; without the
  // quotation three are left.
  const ReadingResult withIs = Search(grid, {"IS"});
  EXPECT_TRUE(withIs.complete);
  EXPECT_EQ(std::set<Rows>(withIs.others.begin(), withIs.others.end()),
            (std::set<Rows>{{"A STITCH IN", " NINE SAVES", " TIME MEN  "},
                            {"A STITCH IS", " NINE SAVES", " TIME MEN  "},
                            {"A STITCH IS", " TIME SAVES", " NINE MEN  "}}));
  // The set above would hide a reading reported twice, once for each S, so the plain count is
  // checked too.
  EXPECT_EQ(withIs.others.size(), 3u);
}

TEST(ReadingSearch, PunctuationAtWordEndsHyphensAndApostrophes) {
  // Each grid is one row, and its pools may hold more characters than the column has squares; the
  // spare ones are what allow other readings. In the first case the last two columns can give 'T,
  // T', '' or TT: DONT' reads as DONT, while DON'' leaves DON and DONTT is no word either.
  const struct {
    const char* name;
    Rows rows;
    std::vector<std::string> pools;
    std::vector<std::string> list;
    std::vector<Rows> others;
  } cases[] = {
      {"an apostrophe inside a word stays, one at its end goes",
       {"DON'T"}, {"D", "O", "N", "'T", "T'"}, {"DONT"}, {{"DONT'"}}},
      {"without the list word the moved apostrophe reads nothing",
       {"DON'T"}, {"D", "O", "N", "'T", "T'"}, {}, {}},
      {"leading and trailing punctuation is dropped", {"OH!"}, {"O!", "H", "!O"}, {"HO", "OHO"},
       {{"!HO"}, {"OHO"}}},
      {"a token of punctuation alone is allowed", {"GO GO"}, {"G", "O", "X", "G?", "O!"}, {}, {{"GO ?!"}}},
      {"each part of a hyphenated word is a word", {"WELL-DONE"}, {"W", "E", "L", "L", "-", "DG", "O", "N", "E"},
       {"GONE"}, {{"WELL-GONE"}}},
      {"a hyphen can split a token", {"NOON"}, {"N", "O-", "O", "N"}, {"N", "ON"}, {{"N-ON"}}},
      {"a moved hyphen leaves two words, two hyphens an empty part", {"A-BC"}, {"A", "-B", "B-", "C"},
       {"AB", "C"}, {{"AB-C"}, {"A--C"}}},
  };
  for (const auto& c : cases) {
    ReadingGrid grid{c.rows, c.pools};
    const ReadingResult result = Search(grid, c.list);
    std::vector<Rows> expected = c.others;
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    // The found readings are sorted but not stripped of duplicates, so a reading reported twice
    // fails the comparison.
    std::vector<Rows> found = result.others;
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected) << c.name;
    EXPECT_EQ(result.verdict, expected.empty() ? ReadingVerdict::kUnique : ReadingVerdict::kNotUnique) << c.name;
  }
}

TEST(ReadingSearch, ATrappedGridIsDecidedGivenTheTime) {
  const ReadingGrid grid = GridOf(oq::testing::TrappedRows(9), "QZ");
  const ReadingResult result = Search(grid, oq::testing::TrappedWords(9));
  EXPECT_EQ(result.verdict, ReadingVerdict::kUnique);
  EXPECT_TRUE(result.complete);
  // More than 13,122 steps shows that the verdict came from a long search and not from an early
  // cut.
  EXPECT_GT(result.steps, 2 * 6561u);
}

TEST(ReadingSearch, TheDeadlineIsAskedAndHonoured) {
  const ReadingGrid grid = GridOf(oq::testing::TrappedRows(12), "QZ");
  const WordTrie trie = TrieFor(grid, oq::testing::TrappedWords(12));
  int asked = 0;
  ReadingLimits limits;
  // True on the third call only. A search that went on after being told to stop would ask a fourth
  // time, get false and continue, which the checks on the calls and the steps would show.
  limits.expired = [&asked] { return ++asked == 3; };
  const ReadingResult result = FindOtherReadings(grid, trie, limits);
  EXPECT_EQ(result.verdict, ReadingVerdict::kUndecided);
  EXPECT_FALSE(result.complete);
  EXPECT_TRUE(result.others.empty());
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(result.steps, 3 * kStepsPerDeadlineCheck);
}

TEST(ReadingSearch, StopsAtTheLimitOfOtherReadings) {
  // Every arrangement of A, B and C reads.
  const ReadingGrid grid = GridOf({"A", "B", "C"});
  // Three different letters in one column have 3! = 6 arrangements, and the quotation is one of
  // them, which leaves 5.
  const ReadingResult all = Search(grid, {"A", "B", "C"});
  EXPECT_EQ(all.others.size(), 5u);
  EXPECT_TRUE(all.complete);

  const ReadingResult two = Search(grid, {"A", "B", "C"}, 2);
  EXPECT_EQ(two.verdict, ReadingVerdict::kNotUnique);
  // The capped search must give the first two of the full list in the same order, so the order of
  // results has to be repeatable.
  EXPECT_EQ(two.others, (std::vector<Rows>{all.others[0], all.others[1]}));
  EXPECT_FALSE(two.complete);
}

TEST(ReadingSearch, GridsWithoutAReading) {
  // Shapes no record gives, and pools that cannot make the quotation.
  const ReadingGrid cases[] = {
      {{}, {}},
      {{"AB", "C"}, {"AC", "B"}},
      {{"A", "B", "C", "D", "E"}, {"ABCDE"}},
      {{"AB"}, {"A", "C"}},
  };
  // In turn: no rows, rows of unequal length, five rows, and a second column whose pool has C but
  // not the B its square needs. AB is listed, so in the last case it is the letters that fail and
  // not the words.
  for (const ReadingGrid& grid : cases) {
    const ReadingResult result = Search(grid, {"AB"});
    EXPECT_EQ(result.verdict, ReadingVerdict::kNoReading);
    EXPECT_TRUE(result.others.empty());
  }
}

TEST(GridFromRecord, RefusesWhatTheCreatorNeverWrites) {
  std::string problem;
  // Each case damages a fresh record in one place, so a refusal has a single cause.
  puzzle::AcrosticRecord rows = StitchRecord();
  rows.rows = 5;
  EXPECT_FALSE(GridFromRecord(rows, problem));
  EXPECT_NE(problem, "");

  puzzle::AcrosticRecord square = StitchRecord();
  square.cell(2, 2).answer = 'x';
  EXPECT_FALSE(GridFromRecord(square, problem));
  EXPECT_EQ(problem, "square 2,2 holds a character that is no letter or punctuation");

  puzzle::AcrosticRecord pool = StitchRecord();
  // A blank is allowed among the squares, where it parts words, but not in a pool.
  pool.cell(3, 6).answer = ' ';
  EXPECT_FALSE(GridFromRecord(pool, problem));
  EXPECT_EQ(problem, "pool cell 3,6 holds a character that is no letter or punctuation");

  puzzle::AcrosticRecord letters = StitchRecord();
  // The choice between Z and Y makes sure the letter really changes. Either one is a valid
  // character, so the refusal has to come from comparing the pool with the squares.
  letters.cell(3, 1).answer = letters.cell(3, 1).answer == 'Z' ? 'Y' : 'Z';
  EXPECT_FALSE(GridFromRecord(letters, problem));
  EXPECT_EQ(problem, "the pool of column 3 does not hold the letters of its squares");

  // A position saved in the middle of play changes no answer.
  puzzle::AcrosticRecord played = StitchRecord();
  played.cell(1, 1).shown = 'A';
  played.cell(1, 1).origin = 7;
  EXPECT_TRUE(GridFromRecord(played, problem));
}

TEST(ReadingSearch, FindsExactlyWhatAPlainEnumerationFinds) {
  oq::testing::Rng rng(14);
  int ambiguous = 0;
  for (int round = 0; round < 300; ++round) {
    const oq::testing::RandomCase random = oq::testing::NextRandomCase(rng);
    const ReadingGrid& grid = random.grid;
    const std::vector<std::string>& list = random.list;
    const std::set<std::string> words = random.Words();

    std::set<Rows> expected = oq::testing::AllReadings(grid, words);
    // The quotation must be among the enumerated readings, since its words are in the set and its
    // letters in the pools; it is then removed because the search reports only the others.
    ASSERT_EQ(expected.count(grid.quotation), 1u) << round;
    expected.erase(grid.quotation);
    // The cap cannot be reached: four rows come with at most three columns, so at most 24^3 =
    // 13,824 fillings, and three rows with five columns give 6^5 = 7,776.
    const ReadingResult result = Search(grid, list, 100000);
    ASSERT_TRUE(result.complete) << round;
    EXPECT_EQ(std::set<Rows>(result.others.begin(), result.others.end()), expected) << round;
    EXPECT_EQ(result.others.size(), expected.size()) << round << ": a reading found twice";
    EXPECT_EQ(result.verdict, expected.empty() ? ReadingVerdict::kUnique : ReadingVerdict::kNotUnique);
    ambiguous += !expected.empty();

    // The graph holds the same readings, each once, and the quotation.
    const ReadingGraphResult graph = FindReadingGraph(grid, TrieFor(grid, list), ReadingLimits{});
    ASSERT_TRUE(graph.complete) << round;
    EXPECT_EQ(graph.verdict, result.verdict) << round;
    std::vector<Rows> paths = GraphReadings(graph.graph, grid, 1000000);
    // The count worked out on the graph alone must equal the number of paths actually written out,
    // the quotation's included.
    EXPECT_EQ(PathsToEnd(graph.graph)[0][0], paths.size()) << round;
    std::set<Rows> others(paths.begin(), paths.end());
    EXPECT_EQ(others.size(), paths.size()) << round << ": a path read twice";
    EXPECT_EQ(others.erase(grid.quotation), 1u) << round;
    EXPECT_EQ(others, expected) << round;
    EXPECT_EQ(QuotationPath(graph.graph, grid).back(), 0) << round;
  }
  // The seed gives both kinds in plenty.
  EXPECT_GT(ambiguous, 50);
  // With the check above, at least 51 of the 300 rounds are ambiguous and at least 51 are unique,
  // so neither verdict goes untested if the generator changes.
  EXPECT_LT(ambiguous, 250);
}

}  // namespace
}  // namespace oq::compose
