// The workers take the next grid from a shared counter and leave its check in
// a slot of its own; the calling thread waits for the slots in order. The
// clocks are read through the caller's function only, so that a test can run
// the whole batch on a clock it moves itself.
#include "compose/reading_batch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace oq::compose {

namespace {

// Shares of a worker's memory: a table slot is about 40 bytes, an edge 8.
constexpr std::size_t kBytesPerSlot = 40;
constexpr std::size_t kBytesPerEdge = 8;

GridCheck CheckOne(const ReadingGrid& grid, const WordTrie& trie, const BatchLimits& limits, std::size_t memory,
                   double runStart) {
  GridCheck check;
  const double start = limits.seconds();
  const bool runLimit = limits.runSeconds > 0;
  if (runLimit && start - runStart >= limits.runSeconds) return check;
  bool runOut = false;
  ReadingLimits search;
  search.maxRememberedStates = memory * 2 / 3 / kBytesPerSlot;
  search.maxGraphEdges = memory / 3 / kBytesPerEdge;
  search.expired = [&] {
    const double now = limits.seconds();
    runOut = runLimit && now - runStart >= limits.runSeconds;
    return runOut || now - start >= limits.gridSeconds;
  };
  check.search = FindReadingGraph(grid, trie, search);
  check.outcome = runOut && !check.search.complete ? GridOutcome::kCutShort : GridOutcome::kSearched;
  FindAlternatives(grid, check);
  return check;
}

}  // namespace

void FindAlternatives(const ReadingGrid& grid, GridCheck& check) {
  if (!check.search.complete || check.search.verdict != ReadingVerdict::kNotUnique) return;
  check.alternatives = AlternativesOf(check.search.graph, grid);
  check.sameLeftovers = AlternativesOf(SameLeftoverGraph(check.search.graph, grid), grid);
}

void CheckGrids(const std::vector<const ReadingGrid*>& grids, const WordTrie& trie, const BatchLimits& limits,
                const std::function<void(std::size_t, const GridCheck&)>& done) {
  const std::size_t count = grids.size();
  const std::size_t workers = std::min<std::size_t>(static_cast<std::size_t>(std::max(1, limits.workers)), count);
  if (workers == 0) return;
  const std::size_t memory = limits.memoryBytes / workers;
  const double runStart = limits.seconds();

  if (workers == 1) {
    for (std::size_t i = 0; i < count; ++i) done(i, CheckOne(*grids[i], trie, limits, memory, runStart));
    return;
  }

  std::mutex mutex;
  std::condition_variable finished;
  std::vector<std::optional<GridCheck>> checks(count);
  std::vector<std::exception_ptr> failures(count);
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next++) < count;) {
      std::optional<GridCheck> check;
      std::exception_ptr failure;
      try {
        check = CheckOne(*grids[i], trie, limits, memory, runStart);
      } catch (...) {
        failure = std::current_exception();
      }
      {
        const std::lock_guard<std::mutex> lock(mutex);
        checks[i] = std::move(check);
        failures[i] = failure;
        if (!checks[i]) checks[i].emplace();  // a slot filled either way
      }
      finished.notify_all();
    }
  };
  std::vector<std::thread> threads;
  // However this ends, even by `done` throwing, no grid more is started and
  // the workers are joined before the slots they fill go away.
  struct Joiner {
    std::vector<std::thread>& threads;
    std::atomic<std::size_t>& next;
    std::size_t count;
    ~Joiner() {
      next = count;
      for (std::thread& t : threads) t.join();
    }
  } joiner{threads, next, count};
  for (std::size_t w = 0; w < workers; ++w) threads.emplace_back(work);

  for (std::size_t i = 0; i < count; ++i) {
    std::optional<GridCheck> check;
    std::exception_ptr failure;
    {
      std::unique_lock<std::mutex> lock(mutex);
      finished.wait(lock, [&] { return checks[i].has_value(); });
      check.swap(checks[i]);
      checks[i].emplace();  // keeps the slot filled, without the graph
      failure = failures[i];
    }
    if (failure) std::rethrow_exception(failure);
    done(i, *check);
  }
}

}  // namespace oq::compose
