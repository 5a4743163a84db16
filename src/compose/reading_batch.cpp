// The workers take the next grid from a shared counter and leave its check in
// a slot of its own; the calling thread waits for the slots in order. The
// clocks are read through the caller's function only, so that a test can run
// the whole batch on a clock it moves itself.
#include "compose/reading_batch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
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
// The work left (seconds of one worker) from which workers are worth
// starting, and the work each must have then. Measured, a worker's start
// costs a fraction of a millisecond of processor time, more than a quick
// grid takes; the sample file's whole check takes about 5 ms, and looks
// like at most 7 ms while it goes on.
constexpr double kWorthStarting = 0.012;
constexpr double kWorkPerWorker = 0.001;

GridCheck CheckOne(const ReadingGrid& grid, const WordTrie& trie, const BatchLimits& limits, std::size_t memory,
                   double runStart, const std::function<void(double)>& searching = nullptr) {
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
    if (searching) searching(now - start);
    runOut = runLimit && now - runStart >= limits.runSeconds;
    return runOut || now - start >= limits.gridSeconds;
  };
  check.search = FindReadingGraph(grid, trie, search);
  check.outcome = runOut && !check.search.complete ? GridOutcome::kCutShort : GridOutcome::kSearched;
  FindAlternatives(grid, check);
  if (limits.gradeUpTo) check.grade = GradeGrid(grid, trie, *limits.gradeUpTo);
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
  // However this ends, even by `done` or a search on this thread throwing,
  // no grid more is started and the workers are joined before the slots
  // they fill go away.
  struct Joiner {
    std::vector<std::thread>& threads;
    std::atomic<std::size_t>& next;
    std::size_t count;
    ~Joiner() {
      next = count;
      for (std::thread& t : threads) t.join();
    }
  } joiner{threads, next, count};

  // By the work: this thread checks grids in turn while what is left looks
  // short (the grids so far, and the one under way, tell how long one
  // takes), and starts workers for the rest once it is worth them.
  std::size_t first = 0;  // the first grid left to the workers
  const double start = limits.byTheWork ? limits.seconds() : 0;
  std::size_t checked = 0;
  // `current`: how long the grid under way (or the wait for one) has taken;
  // `after`: the grids after it, whether a worker has one already or not.
  auto grow = [&](double current, std::size_t after) {
    const double each = std::max(checked ? (limits.seconds() - start - current) / checked : 0.0, current);
    const double ahead = each * static_cast<double>(after);
    if (threads.empty() && ahead < kWorthStarting) return;
    const std::size_t wanted = std::min({workers, after, static_cast<std::size_t>(ahead / kWorkPerWorker)});
    while (threads.size() < wanted) threads.emplace_back(work);
  };
  if (limits.byTheWork) {
    while (threads.empty()) {
      const std::size_t i = next++;
      if (i >= count) return;
      GridCheck check = CheckOne(*grids[i], trie, limits, memory, runStart,
                                 [&](double current) { grow(current, count - i - 1); });
      ++checked;
      first = i + 1;
      done(i, check);
      if (threads.empty()) grow(0, count - i - 1);
    }
  } else {
    for (std::size_t w = 0; w < workers; ++w) threads.emplace_back(work);
  }

  for (std::size_t i = first; i < count; ++i) {
    std::optional<GridCheck> check;
    std::exception_ptr failure;
    {
      std::unique_lock<std::mutex> lock(mutex);
      // A long wait says the grids are longer than they looked: more
      // workers, while there are grids for them.
      const double waiting = limits.byTheWork ? limits.seconds() : 0;
      while (limits.byTheWork && threads.size() < workers && next < count &&
             !finished.wait_for(lock, std::chrono::milliseconds(5), [&] { return checks[i].has_value(); })) {
        lock.unlock();
        grow(limits.seconds() - waiting, count - i - 1);
        lock.lock();
      }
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
