// Grids searched side by side: the same readings and alternatives with one
// worker as with several, in the grids' order; the limits of each grid and of
// the whole run on a clock the test moves; a failure inside a worker.
#include "compose/reading_batch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "reading_grids.h"
#include "support/seeded_random.h"
#include "trapped_grid.h"

namespace oq::compose {
namespace {

using oq::testing::Rows;

// Seconds that pass only when looked at: every look one second later, from
// any thread.
std::function<double()> CountingClock() {
  auto looks = std::make_shared<std::atomic<long>>(0);
  return [looks] { return static_cast<double>(++*looks); };
}

struct Found {
  std::vector<std::size_t> order;
  std::vector<GridCheck> checks;
};

Found CheckAll(const std::vector<const ReadingGrid*>& grids, const WordTrie& trie, BatchLimits limits) {
  Found found;
  CheckGrids(grids, trie, limits, [&](std::size_t i, const GridCheck& check) {
    found.order.push_back(i);
    found.checks.push_back(check);
  });
  return found;
}

std::set<Rows> ReadingsOf(const GridCheck& check, const ReadingGrid& grid) {
  const std::vector<Rows> paths = GraphReadings(check.search.graph, grid, 1000000);
  return std::set<Rows>(paths.begin(), paths.end());
}

TEST(ReadingBatch, SideBySideFindsWhatOneWorkerFinds) {
  // The seeded grids the search is compared with a plain enumeration on,
  // all under one trie of every list's words.
  oq::testing::Rng rng(14);
  std::vector<oq::testing::RandomCase> cases;
  std::vector<std::string> list, own;
  for (int round = 0; round < 300; ++round) {
    cases.push_back(oq::testing::NextRandomCase(rng));
    list.insert(list.end(), cases.back().list.begin(), cases.back().list.end());
    for (const std::string& w : QuotationWords(cases.back().grid)) own.push_back(w);
  }
  std::vector<const ReadingGrid*> grids;
  for (const auto& c : cases) grids.push_back(&c.grid);
  const WordTrie trie(list, own);
  std::set<std::string> words(list.begin(), list.end());

  BatchLimits limits;
  limits.seconds = CountingClock();
  limits.gridSeconds = 1e9;
  limits.workers = 1;
  const Found alone = CheckAll(grids, trie, limits);
  limits.workers = 4;
  const Found together = CheckAll(grids, trie, limits);
  limits.byTheWork = true;  // on this clock every grid looks long: workers soon
  const Found grown = CheckAll(grids, trie, limits);

  ASSERT_EQ(alone.checks.size(), grids.size());
  ASSERT_EQ(together.checks.size(), grids.size());
  ASSERT_EQ(grown.checks.size(), grids.size());
  for (std::size_t i = 0; i < grids.size(); ++i) {
    EXPECT_EQ(alone.order[i], i);
    EXPECT_EQ(together.order[i], i);
    EXPECT_EQ(grown.order[i], i);
    EXPECT_EQ(grown.checks[i].search.verdict, alone.checks[i].search.verdict) << i;
    const GridCheck& a = alone.checks[i];
    const GridCheck& b = together.checks[i];
    ASSERT_TRUE(a.search.complete && b.search.complete) << i;
    EXPECT_EQ(a.search.verdict, b.search.verdict) << i;
    const std::set<Rows> readings = ReadingsOf(a, *grids[i]);
    EXPECT_EQ(ReadingsOf(b, *grids[i]), readings) << i;
    EXPECT_EQ(b.alternatives.otherReadings, a.alternatives.otherReadings) << i;
    EXPECT_EQ(b.alternatives.groups.size(), a.alternatives.groups.size()) << i;

    // And both are what the plain enumeration finds with this grid's own
    // words and every list's.
    std::set<std::string> gridWords = words;
    for (const std::string& w : QuotationWords(*grids[i])) gridWords.insert(w);
    EXPECT_EQ(readings, oq::testing::AllReadings(*grids[i], gridWords)) << i;
  }
}

TEST(ReadingBatch, EachGridHasItsTimeAndTheRunHasOneForAll) {
  // Three grids no prefix pruning decides quickly: the first is given up at
  // its own limit, the second when the run's time is up, and the third
  // never starts.
  const ReadingGrid trapped = oq::testing::GridOf(oq::testing::TrappedRows(12), "QZ");
  const WordTrie trie(oq::testing::TrappedWords(12), QuotationWords(trapped));
  const std::vector<const ReadingGrid*> grids(3, &trapped);
  BatchLimits limits;
  limits.seconds = CountingClock();
  limits.gridSeconds = 10;
  limits.runSeconds = 15;
  const Found found = CheckAll(grids, trie, limits);
  ASSERT_EQ(found.checks.size(), 3u);
  EXPECT_EQ(found.checks[0].outcome, GridOutcome::kSearched);
  EXPECT_EQ(found.checks[0].search.verdict, ReadingVerdict::kUndecided);
  EXPECT_EQ(found.checks[1].outcome, GridOutcome::kCutShort);
  EXPECT_EQ(found.checks[1].search.verdict, ReadingVerdict::kUndecided);
  EXPECT_EQ(found.checks[2].outcome, GridOutcome::kNotStarted);

  // Side by side the run still ends at its limit, whatever each grid got.
  limits.workers = 3;
  limits.gridSeconds = 1e9;
  const Found together = CheckAll(grids, trie, limits);
  ASSERT_EQ(together.checks.size(), 3u);
  for (const GridCheck& check : together.checks) EXPECT_NE(check.outcome, GridOutcome::kSearched);
}

// By the work: grids that take no time are all checked on the calling
// thread, however many workers are allowed; grids that take long start
// workers, each searching on a thread of its own.
TEST(ReadingBatch, ByTheWorkWorkersStartOnlyForLongWork) {
  const ReadingGrid grid = oq::testing::GridOf({"AB"});
  const WordTrie trie({"AB", "BA"}, {});
  const ReadingGrid trapped = oq::testing::GridOf(oq::testing::TrappedRows(12), "QZ");
  const WordTrie trapTrie(oq::testing::TrappedWords(12), QuotationWords(trapped));
  for (bool long_ : {false, true}) {
    std::mutex mutex;
    std::set<std::thread::id> lookers;
    auto looks = std::make_shared<std::atomic<long>>(0);
    BatchLimits limits;
    limits.workers = 4;
    limits.byTheWork = true;
    limits.gridSeconds = 50;
    // Still, or a second later at every look; either way who looks is noted.
    limits.seconds = [&, looks, long_] {
      const std::lock_guard<std::mutex> lock(mutex);
      lookers.insert(std::this_thread::get_id());
      return long_ ? static_cast<double>(++*looks) : 0.0;
    };
    const std::vector<const ReadingGrid*> grids(8, long_ ? &trapped : &grid);
    const Found found = CheckAll(grids, long_ ? trapTrie : trie, limits);
    ASSERT_EQ(found.checks.size(), grids.size());
    for (std::size_t i = 0; i < grids.size(); ++i) EXPECT_EQ(found.order[i], i);
    if (long_) {
      EXPECT_GT(lookers.size(), 2u) << "long grids: workers beside the calling thread";
    } else {
      EXPECT_EQ(lookers, std::set<std::thread::id>{std::this_thread::get_id()}) << "quick grids: no worker";
      for (const GridCheck& check : found.checks) EXPECT_TRUE(check.search.complete);
    }
  }
}

TEST(ReadingBatch, AFailureInAWorkerReachesTheCaller) {
  const ReadingGrid grid = oq::testing::GridOf({"AB"});
  const WordTrie trie({"AB", "BA"}, {});
  const std::vector<const ReadingGrid*> grids(8, &grid);
  BatchLimits limits;
  limits.workers = 4;
  std::atomic<int> looks{0};
  // The clock fails on its fifth look, inside some worker.
  limits.seconds = [&looks]() -> double {
    if (++looks == 5) throw std::runtime_error("clock");
    return 0;
  };
  std::size_t delivered = 0;
  EXPECT_THROW(CheckGrids(grids, trie, limits, [&](std::size_t, const GridCheck&) { ++delivered; }),
               std::runtime_error);
  EXPECT_LT(delivered, grids.size());
}

}  // namespace
}  // namespace oq::compose
