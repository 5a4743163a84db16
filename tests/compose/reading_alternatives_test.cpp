// Alternatives: grids whose readings are known by hand (independent swaps,
// changes that exclude one another, changes that only partly combine, a
// moved apostrophe), a stretch too large to split, and seeded grids whose
// groups must multiply back to exactly the readings a plain enumeration finds.
#include "compose/reading_alternatives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "reading_grids.h"
#include "support/seeded_random.h"

namespace oq::compose {
namespace {

using oq::testing::GridOf;
using oq::testing::Rows;

ReadingAlternatives AlternativesFor(const ReadingGrid& grid, const std::vector<std::string>& list) {
  const WordTrie trie(list, QuotationWords(grid));
  const ReadingGraphResult result = FindReadingGraph(grid, trie, ReadingLimits{});
  EXPECT_TRUE(result.complete);
  return AlternativesOf(result.graph, grid);
}

// An alternative as rows, for comparing with what a person writes down.
Rows Applied(const ReadingGrid& grid, const Alternative& alt) { return WithAlternative(grid, alt); }

TEST(ReadingAlternatives, TwoIndependentSwapsAreTwoAlternativesOfThreeReadings) {
  const ReadingGrid grid = GridOf({"AB CD", "BA DC"});
  const ReadingAlternatives alts = AlternativesFor(grid, {"AB", "BA", "CD", "DC"});
  EXPECT_EQ(alts.otherReadings, 3u);
  ASSERT_EQ(alts.groups.size(), 2u);
  for (const AlternativeGroup& g : alts.groups) {
    EXPECT_TRUE(g.toldApart);
    EXPECT_EQ(g.readings, 1u);
    ASSERT_EQ(g.alternatives.size(), 1u);
    EXPECT_FALSE(g.alternatives[0].punctuationOnly);
  }
  EXPECT_EQ(Applied(grid, alts.groups[0].alternatives[0]), (Rows{"BA CD", "AB DC"}));
  EXPECT_EQ(Applied(grid, alts.groups[1].alternatives[0]), (Rows{"AB DC", "BA CD"}));
  const std::vector<SquareChange>& first = alts.groups[0].alternatives[0].changes;
  ASSERT_EQ(first.size(), 4u);  // row by row, left to right
  EXPECT_EQ((std::vector<int>{first[0].row, first[0].column, first[1].row, first[1].column, first[2].row,
                              first[2].column, first[3].row, first[3].column}),
            (std::vector<int>{0, 0, 0, 1, 1, 0, 1, 1}));
  EXPECT_EQ(std::string({first[0].from, first[0].to, first[3].from, first[3].to}), "ABAB");
}

TEST(ReadingAlternatives, ChangesThatNeedTheSamePoolLetterExcludeOneAnother) {
  // One B and one R to spare: either CAT may take the B, either the R, and
  // the two choices are free of each other: 3 x 3 fillings.
  const ReadingGrid grid = GridOf({"CAT", "CAT", "   "}, "BQR");
  const ReadingAlternatives alts = AlternativesFor(grid, {"CAT", "BAT", "CAR", "BAR"});
  EXPECT_EQ(alts.otherReadings, 8u);
  ASSERT_EQ(alts.groups.size(), 2u);
  EXPECT_EQ(alts.groups[0].readings, 2u);
  ASSERT_EQ(alts.groups[0].alternatives.size(), 2u);
  EXPECT_EQ(Applied(grid, alts.groups[0].alternatives[0]), (Rows{"BAT", "CAT", "   "}));
  EXPECT_EQ(Applied(grid, alts.groups[0].alternatives[1]), (Rows{"CAT", "BAT", "   "}));
  EXPECT_EQ(alts.groups[1].readings, 2u);
  ASSERT_EQ(alts.groups[1].alternatives.size(), 2u);
  EXPECT_EQ(Applied(grid, alts.groups[1].alternatives[0]), (Rows{"CAR", "CAT", "   "}));
}

TEST(ReadingAlternatives, ChangesThatOnlyPartlyCombineStayOneGroup) {
  // BAT and CAR combine into BAR, but COT goes with neither: four readings
  // made of three changes.
  const ReadingGrid grid = GridOf({"CAT", "   "}, "BOR");
  const ReadingAlternatives alts = AlternativesFor(grid, {"BAT", "CAR", "BAR", "COT"});
  EXPECT_EQ(alts.otherReadings, 4u);
  ASSERT_EQ(alts.groups.size(), 1u);
  EXPECT_EQ(alts.groups[0].readings, 4u);
  std::set<Rows> changes;
  for (const Alternative& a : alts.groups[0].alternatives) changes.insert(Applied(grid, a));
  EXPECT_EQ(changes, (std::set<Rows>{{"BAT", "   "}, {"CAR", "   "}, {"COT", "   "}}));
}

TEST(ReadingAlternatives, AMovedApostropheIsPunctuationOnly) {
  const struct {
    Rows rows;
    std::vector<std::string> pools;
    std::vector<std::string> list;
    Rows reading;
    bool punctuationOnly;
  } cases[] = {
      {{"DON'T"}, {"D", "O", "N", "'T", "T'"}, {"DONT"}, {"DONT'"}, true},
      {{"OH!"}, {"O", "H", "!."}, {}, {"OH."}, true},
      {{"DON'T"}, {"D", "OA", "N", "'", "T"}, {"DAN'T"}, {"DAN'T"}, false},
      {{"A-B"}, {"A", "-B", "B-"}, {"AB"}, {"AB-"}, false},  // a hyphen parts words
  };
  for (const auto& c : cases) {
    const ReadingGrid grid{c.rows, c.pools};
    const ReadingAlternatives alts = AlternativesFor(grid, c.list);
    ASSERT_EQ(alts.groups.size(), 1u) << c.rows[0];
    const std::vector<Alternative>& found = alts.groups[0].alternatives;
    const auto it = std::find_if(found.begin(), found.end(),
                                 [&](const Alternative& a) { return Applied(grid, a) == c.reading; });
    ASSERT_NE(it, found.end()) << c.rows[0];
    EXPECT_EQ(it->punctuationOnly, c.punctuationOnly) << c.rows[0];
  }
}

TEST(ReadingAlternatives, AStretchOfTooManyReadingsIsCountedNotSplit) {
  // One token of 14 squares, each column A or B, every such word listed:
  // 2^14 readings in one stretch.
  constexpr int kLength = 14;
  std::vector<std::string> list;
  for (int bits = 0; bits < (1 << kLength); ++bits) {
    std::string w;
    for (int i = 0; i < kLength; ++i) w += (bits >> i) & 1 ? 'B' : 'A';
    list.push_back(w);
  }
  const ReadingGrid grid = GridOf({std::string(kLength, 'A'), std::string(kLength, ' ')}, std::string(kLength, 'B'));
  const ReadingAlternatives alts = AlternativesFor(grid, list);
  EXPECT_EQ(alts.otherReadings, (1u << kLength) - 1);
  ASSERT_EQ(alts.groups.size(), 1u);
  EXPECT_FALSE(alts.groups[0].toldApart);
  EXPECT_EQ(alts.groups[0].readings, (1u << kLength) - 1);
  EXPECT_FALSE(alts.groups[0].alternatives.empty());
}

// Every way to take, in each group, the quotation's squares or one of the
// group's alternatives.
std::set<Rows> Combinations(const ReadingGrid& grid, const ReadingAlternatives& alts) {
  std::set<Rows> all{grid.quotation};
  for (const AlternativeGroup& group : alts.groups) {
    std::set<Rows> more = all;
    for (const Rows& rows : all)
      for (const Alternative& alt : group.alternatives) {
        Rows changed = rows;
        for (const SquareChange& c : alt.changes)
          changed[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.column)] = c.to;
        more.insert(changed);
      }
    all = std::move(more);
  }
  return all;
}

TEST(ReadingAlternatives, GroupsMultiplyBackToEveryReading) {
  oq::testing::Rng rng(24);
  int exclusive = 0, combining = 0;
  for (int round = 0; round < 300; ++round) {
    const oq::testing::RandomCase random = oq::testing::NextRandomCase(rng);
    const std::set<Rows> readings = oq::testing::AllReadings(random.grid, random.Words());
    const ReadingAlternatives alts = AlternativesFor(random.grid, random.list);
    EXPECT_EQ(alts.otherReadings, readings.size() - 1) << round;

    std::uint64_t product = 1;
    bool everyGroupExclusive = true;
    for (const AlternativeGroup& group : alts.groups) {
      ASSERT_TRUE(group.toldApart) << round;
      product *= group.readings + 1;
      everyGroupExclusive = everyGroupExclusive && group.readings == group.alternatives.size();
      for (const Alternative& alt : group.alternatives) {
        EXPECT_FALSE(alt.changes.empty()) << round;
        EXPECT_EQ(readings.count(WithAlternative(random.grid, alt)), 1u) << round << ": a change alone reads";
      }
    }
    EXPECT_EQ(product, readings.size()) << round;
    // Where no group's changes combine among themselves, taking one change
    // or none in each group gives exactly the readings.
    if (everyGroupExclusive) {
      EXPECT_EQ(Combinations(random.grid, alts), readings) << round;
    }
    exclusive += everyGroupExclusive && alts.groups.size() > 1;
    combining += !everyGroupExclusive;
  }
  // The seed gives several groups side by side, and groups that combine.
  EXPECT_GT(exclusive, 10);
  EXPECT_GT(combining, 5);
}

}  // namespace
}  // namespace oq::compose
