// The reading search: a creator-made acrostic that one extra word makes
// ambiguous (with equal letters in a pool met once), tokens with punctuation,
// the limits on readings and on time, grids the record cannot give, and a
// seeded comparison with a plain enumeration of every way to fill a grid.
#include "compose/reading_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "compose/column_pools.h"
#include "compose/entry_rules.h"
#include "compose/random_generator.h"
#include "support/seeded_random.h"
#include "trapped_grid.h"

namespace oq::compose {
namespace {

using Rows = std::vector<std::string>;

// The grid with each column's pool holding its own characters and then, for
// its blank squares, the characters of `phrase` in turn.
ReadingGrid GridOf(const Rows& rows, const std::string& phrase = "") {
  ReadingGrid grid{rows, {}};
  std::size_t next = 0;
  for (std::size_t c = 0; c < rows[0].size(); ++c) {
    std::string pool;
    for (const std::string& row : rows)
      pool += row[c] != ' ' ? row[c] : next < phrase.size() ? phrase[next++] : 'Q';
    grid.pools.push_back(pool);
  }
  return grid;
}

WordTrie TrieFor(const ReadingGrid& grid, const std::vector<std::string>& list) {
  return WordTrie(list, QuotationWords(grid));
}

ReadingResult Search(const ReadingGrid& grid, const std::vector<std::string>& list, int maxOthers = 100) {
  ReadingLimits limits;
  limits.maxOthers = maxOthers;
  return FindOtherReadings(grid, TrieFor(grid, list), limits);
}

// The first acrostic of a run as the creator makes it: the quotation laid
// out, the pools scrambled, the phrase's letters in the blanks' pool slots.
puzzle::AcrosticRecord CreatorRecord(const std::string& quotation, const std::string& phrase) {
  puzzle::WorkRecord work;
  EXPECT_EQ(AcceptQuotation(work, quotation, ""), 0);
  BuildGridCells(work);
  AcceptHiddenPhrase(work, phrase);
  ResetRandom();
  FillColumnPools(work);
  ResetRandom();
  return work.acrostic;
}

puzzle::AcrosticRecord StitchRecord() { return CreatorRecord("A stitch in time saves nine men", "proverbs"); }

ReadingGrid GridOfRecord(const puzzle::AcrosticRecord& record) {
  std::string problem;
  auto grid = GridFromRecord(record, problem);
  EXPECT_TRUE(grid) << problem;
  return grid ? *grid : ReadingGrid{};
}

TEST(ReadingSearch, OneWordMakesTheAcrosticAmbiguousInOnePlace) {
  const ReadingGrid grid = GridOfRecord(CreatorRecord("To err is human to forgive divine.", "poet alexander pope"));
  ASSERT_EQ(grid.quotation, (Rows{"TO ERR IS      ", "       HUMAN TO", "FORGIVE DIVINE."}));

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
  std::sort(last.begin(), last.end());
  ASSERT_EQ(last, "NSS");

  // The quotation's own words already read in another order; IS adds one
  // reading to each order, whichever S goes up.
  EXPECT_EQ(Search(grid, {}).others, (std::vector<Rows>{{"A STITCH IN", " NINE SAVES", " TIME MEN  "}}));
  const ReadingResult withIs = Search(grid, {"IS"});
  EXPECT_TRUE(withIs.complete);
  EXPECT_EQ(std::set<Rows>(withIs.others.begin(), withIs.others.end()),
            (std::set<Rows>{{"A STITCH IN", " NINE SAVES", " TIME MEN  "},
                            {"A STITCH IS", " NINE SAVES", " TIME MEN  "},
                            {"A STITCH IS", " TIME SAVES", " NINE MEN  "}}));
  EXPECT_EQ(withIs.others.size(), 3u);
}

TEST(ReadingSearch, PunctuationAtWordEndsHyphensAndApostrophes) {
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
  EXPECT_GT(result.steps, 2 * 6561u);
}

TEST(ReadingSearch, TheDeadlineIsAskedAndHonoured) {
  const ReadingGrid grid = GridOf(oq::testing::TrappedRows(12), "QZ");
  const WordTrie trie = TrieFor(grid, oq::testing::TrappedWords(12));
  int asked = 0;
  ReadingLimits limits;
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
  const ReadingResult all = Search(grid, {"A", "B", "C"});
  EXPECT_EQ(all.others.size(), 5u);
  EXPECT_TRUE(all.complete);

  const ReadingResult two = Search(grid, {"A", "B", "C"}, 2);
  EXPECT_EQ(two.verdict, ReadingVerdict::kNotUnique);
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
  for (const ReadingGrid& grid : cases) {
    const ReadingResult result = Search(grid, {"AB"});
    EXPECT_EQ(result.verdict, ReadingVerdict::kNoReading);
    EXPECT_TRUE(result.others.empty());
  }
}

TEST(GridFromRecord, RefusesWhatTheCreatorNeverWrites) {
  std::string problem;
  puzzle::AcrosticRecord rows = StitchRecord();
  rows.rows = 5;
  EXPECT_FALSE(GridFromRecord(rows, problem));
  EXPECT_NE(problem, "");

  puzzle::AcrosticRecord square = StitchRecord();
  square.cell(2, 2).answer = 'x';
  EXPECT_FALSE(GridFromRecord(square, problem));
  EXPECT_EQ(problem, "square 2,2 holds a character that is no letter or punctuation");

  puzzle::AcrosticRecord pool = StitchRecord();
  pool.cell(3, 6).answer = ' ';
  EXPECT_FALSE(GridFromRecord(pool, problem));
  EXPECT_EQ(problem, "pool cell 3,6 holds a character that is no letter or punctuation");

  puzzle::AcrosticRecord letters = StitchRecord();
  letters.cell(3, 1).answer = letters.cell(3, 1).answer == 'Z' ? 'Y' : 'Z';
  EXPECT_FALSE(GridFromRecord(letters, problem));
  EXPECT_EQ(problem, "the pool of column 3 does not hold the letters of its squares");

  // A position saved in the middle of play changes no answer.
  puzzle::AcrosticRecord played = StitchRecord();
  played.cell(1, 1).shown = 'A';
  played.cell(1, 1).origin = 7;
  EXPECT_TRUE(GridFromRecord(played, problem));
}

// Every distinct way to fill the grid from its pools whose tokens are made of
// `words`, found without any pruning.
std::set<Rows> AllReadings(const ReadingGrid& grid, const std::set<std::string>& words) {
  const std::size_t columns = grid.pools.size();
  std::vector<std::vector<std::string>> fillings(columns);  // per column, top to bottom
  for (std::size_t c = 0; c < columns; ++c) {
    std::size_t letters = 0;
    for (const std::string& row : grid.quotation) letters += row[c] != ' ';
    std::string pool = grid.pools[c];
    std::sort(pool.begin(), pool.end());
    std::set<std::string> seen;
    do seen.insert(pool.substr(0, letters));
    while (std::next_permutation(pool.begin(), pool.end()));
    fillings[c].assign(seen.begin(), seen.end());
  }
  std::set<Rows> readings;
  std::vector<std::size_t> choice(columns, 0);
  while (true) {
    Rows rows = grid.quotation;
    for (std::size_t c = 0; c < columns; ++c) {
      std::size_t k = 0;
      for (std::string& row : rows)
        if (row[c] != ' ') row[c] = fillings[c][choice[c]][k++];
    }
    bool reads = true;
    for (const std::string& row : rows)
      for (const RowToken& t : TokensOfRow(row))
        for (const std::string& w : WordsOfToken(row.substr(static_cast<std::size_t>(t.start),
                                                            static_cast<std::size_t>(t.length))))
          reads = reads && words.count(w);
    if (reads) readings.insert(rows);
    std::size_t c = 0;
    while (c < columns && ++choice[c] == fillings[c].size()) choice[c++] = 0;
    if (c == columns) break;
  }
  return readings;
}

TEST(ReadingSearch, FindsExactlyWhatAPlainEnumerationFinds) {
  oq::testing::Rng rng(14);
  const std::string squares = "AABBC.-'";
  int ambiguous = 0;
  for (int round = 0; round < 300; ++round) {
    const int rows = rng.Between(1, 4);
    const int columns = rng.Between(1, rows == 4 ? 3 : 5);
    Rows quotation(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(columns), ' '));
    std::string phrase;
    for (std::string& row : quotation)
      for (char& ch : row)
        if (rng.Below(4) != 0) ch = squares[static_cast<std::size_t>(rng.Below(8))];
    for (int i = 0; i < rows * columns; ++i) phrase += squares[static_cast<std::size_t>(rng.Below(8))];
    const ReadingGrid grid = GridOf(quotation, phrase);

    std::vector<std::string> list;
    for (int i = rng.Below(12); i > 0; --i) {
      std::string w;
      for (int k = rng.Between(1, 3); k > 0; --k) w += "ABC"[rng.Below(3)];
      if (rng.Below(6) == 0) w.insert(1, "'");
      for (std::string& word : WordsOfToken(w)) list.push_back(word);
    }
    std::set<std::string> words(list.begin(), list.end());
    for (const std::string& w : QuotationWords(grid)) words.insert(w);

    std::set<Rows> expected = AllReadings(grid, words);
    ASSERT_EQ(expected.count(grid.quotation), 1u) << round;
    expected.erase(grid.quotation);
    const ReadingResult result = Search(grid, list, 100000);
    ASSERT_TRUE(result.complete) << round;
    EXPECT_EQ(std::set<Rows>(result.others.begin(), result.others.end()), expected) << round;
    EXPECT_EQ(result.others.size(), expected.size()) << round << ": a reading found twice";
    EXPECT_EQ(result.verdict, expected.empty() ? ReadingVerdict::kUnique : ReadingVerdict::kNotUnique);
    ambiguous += !expected.empty();
  }
  // The seed gives both kinds in plenty.
  EXPECT_GT(ambiguous, 50);
  EXPECT_LT(ambiguous, 250);
}

}  // namespace
}  // namespace oq::compose
