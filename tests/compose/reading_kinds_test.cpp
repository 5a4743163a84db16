// The kinds of readings: the graph of the readings that leave over the
// quotation's letters against a plain enumeration of random grids, and the
// kind of one change from its leftovers and the grades of its words.
#include "compose/reading_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "compose/reading_grids.h"

namespace oq::compose {
namespace {

using oq::testing::GridOf;
using oq::testing::Rows;

std::string ColumnLetters(const ReadingGrid& grid, const Rows& rows, std::size_t c) {
  std::string letters;
  for (std::size_t r = 0; r < rows.size(); ++r)
    if (grid.quotation[r][c] != ' ') letters += rows[r][c];
  std::sort(letters.begin(), letters.end());
  return letters;
}

TEST(SameLeftoverGraph, HoldsExactlyTheReadingsThatKeepEachColumnsLetters) {
  oq::testing::Rng rng(34);
  int kept = 0, dropped = 0;
  for (int round = 0; round < 300; ++round) {
    const oq::testing::RandomCase random = oq::testing::NextRandomCase(rng);
    const WordTrie trie(random.list, QuotationWords(random.grid));
    const ReadingGraphResult result = FindReadingGraph(random.grid, trie, ReadingLimits{});
    ASSERT_TRUE(result.complete);
    std::set<Rows> expected;
    for (const Rows& reading : oq::testing::AllReadings(random.grid, random.Words())) {
      bool same = true;
      for (std::size_t c = 0; c < random.grid.pools.size(); ++c)
        same = same && ColumnLetters(random.grid, reading, c) == ColumnLetters(random.grid, random.grid.quotation, c);
      (same ? kept : dropped) += reading != random.grid.quotation;
      if (same) expected.insert(reading);
    }
    const ReadingGraph same = SameLeftoverGraph(result.graph, random.grid);
    const std::vector<Rows> found = GraphReadings(same, random.grid, 1u << 20);
    EXPECT_EQ(std::set<Rows>(found.begin(), found.end()), expected) << round;
    EXPECT_EQ(found.size(), expected.size()) << round << ": each reading once";
    // Every path is a reading: the counts agree with the paths listed.
    if (!expected.empty()) {
      EXPECT_EQ(PathsToEnd(same)[0][0], expected.size()) << round;
    }
  }
  EXPECT_GT(kept, 20);
  EXPECT_GT(dropped, 20);
}

TEST(Classify, KindFromTheLeftoversAndTheRarestWord) {
  // BAT / BOG may trade A and O (BOT / BAG); CAT may take the phrase's B.
  const ReadingGrid trade = GridOf({"BAT", "BOG"});
  const ReadingGrid exposed = GridOf({"CAT", "   "}, "BQQ");
  WordTrie trie(std::string_view("bag\nbot\nbat\n"), ListEntries::kGradedWords, QuotationWords(trade),
                {{4, 10}, {8, 50}, {12, 60}});
  const Alternative swap{{{0, 1, 'A', 'O'}, {1, 1, 'O', 'A'}}, false};
  const Alternative bat{{{0, 0, 'C', 'B'}}, false};
  const struct {
    const char* name;
    ReadingGrid grid;
    Alternative alt;
    int commonGrade;
    ReadingKind kind;
    int rarest;
  } cases[] = {
      {"a trade of common words", trade, swap, 50, ReadingKind::kAmbiguous, 50},
      {"a trade with a rare word", trade, swap, 35, ReadingKind::kWeak, 50},
      {"other leftovers, however common", exposed, bat, 95, ReadingKind::kExposed, 60},
  };
  for (const auto& c : cases) {
    const RankedAlternative r = Classify(c.grid, c.alt, trie, c.commonGrade);
    EXPECT_EQ(r.kind, c.kind) << c.name;
    EXPECT_EQ(r.rarest, c.rarest) << c.name;
    EXPECT_EQ(LeavesSameLetters(c.grid, c.alt), c.kind != ReadingKind::kExposed) << c.name;
  }
  // The quotation's own words are common whatever their grade.
  const ReadingGrid own = GridOf({"BAT", "BOT"});
  const WordTrie ownTrie(std::string_view("bat\nbot\n"), ListEntries::kGradedWords, QuotationWords(own),
                         {{8, 95}});
  const RankedAlternative r = Classify(own, swap, ownTrie, 10);
  EXPECT_EQ(r.kind, ReadingKind::kAmbiguous);
  EXPECT_EQ(r.rarest, 0);
  EXPECT_EQ(r.plausibility, 95);
}

}  // namespace
}  // namespace oq::compose
