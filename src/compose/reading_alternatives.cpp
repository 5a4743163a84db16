// Alternatives from the reading graph in two steps. A layer of the graph with
// a single node is a column boundary every reading passes in the same state,
// so what lies left of it combines freely with what lies right: the graph
// falls into stretches between such layers, each of few readings, that are
// searched apart. Within a stretch the readings are listed and their
// differing squares split into groups by the product test below.
#include "compose/reading_alternatives.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_set>
#include <utility>

namespace oq::compose {

namespace {

// Readings of one stretch listed at most; past it the stretch is one group.
constexpr std::size_t kMaxStretchReadings = std::size_t{1} << 13;
// Readings × squares³ at most for splitting a stretch (a fraction of a second).
constexpr double kMaxSplitWork = 1e8;
// The readings of a stretch not told apart that are shown.
constexpr std::size_t kShownOfStretch = 5;
// Choices of one group at most that are told apart into indivisible ones,
// a test of every pair.
constexpr std::size_t kMaxGroupChoices = 1024;

std::uint64_t Times(std::uint64_t a, std::uint64_t b) {
  if (a != 0 && b > kManyReadings / a) return kManyReadings;
  return a * b;
}

// The number of distinct readings of `readings` seen on the squares `at`.
std::size_t Distinct(const std::vector<std::string>& readings, const std::vector<int>& at) {
  std::unordered_set<std::string> seen;
  std::string key(at.size(), ' ');
  for (const std::string& r : readings) {
    for (std::size_t i = 0; i < at.size(); ++i) key[i] = r[static_cast<std::size_t>(at[i])];
    seen.insert(key);
  }
  return seen.size();
}

// The finest split of the squares 0..n-1 into groups such that `readings`
// (each a text over those squares) are every combination of what they hold
// on each group. The readings on squares A ∪ B are every combination of
// those on A and those on B exactly when they number the product of both
// counts. Squares are added one at a time: the finest split of the first
// k + 1 is that of the first k with the new square joined to every group
// that cannot be split off from the rest, and the groups that can are left
// as they were (a product over a split stays one over the coarser splits).
std::vector<std::vector<int>> FinestGroups(const std::vector<std::string>& readings, int n) {
  std::vector<std::vector<int>> groups;
  std::vector<std::size_t> counts;  // distinct readings on each group
  std::vector<int> seen;            // squares 0..k
  for (int square = 0; square < n; ++square) {
    seen.push_back(square);
    const std::size_t all = Distinct(readings, seen);
    std::vector<int> joined{square};
    std::vector<std::vector<int>> kept;
    std::vector<std::size_t> keptCounts;
    for (std::size_t g = 0; g < groups.size(); ++g) {
      std::vector<int> rest;
      std::set_difference(seen.begin(), seen.end(), groups[g].begin(), groups[g].end(), std::back_inserter(rest));
      if (all == counts[g] * Distinct(readings, rest)) {
        kept.push_back(std::move(groups[g]));
        keptCounts.push_back(counts[g]);
      } else {
        joined.insert(joined.end(), groups[g].begin(), groups[g].end());
      }
    }
    std::sort(joined.begin(), joined.end());
    kept.push_back(joined);
    keptCounts.push_back(Distinct(readings, joined));
    groups = std::move(kept);
    counts = std::move(keptCounts);
  }
  std::sort(groups.begin(), groups.end());
  return groups;
}

bool IsMovablePunctuation(char c) { return c == '.' || c == '!' || c == '?' || c == '\''; }

bool InReadingOrder(const SquareChange& p, const SquareChange& q) {
  return p.row != q.row ? p.row < q.row : p.column < q.column;
}

std::string WithoutPunctuation(const std::string& row) {
  std::string letters;
  for (char c : row)
    if (!IsMovablePunctuation(c)) letters += c;
  return letters;
}

// Which of a group's choices (texts over its squares, `own` the quotation's)
// are not two others of it made together: every choice is made of these,
// though not every combination of them reads.
std::vector<std::size_t> Indivisible(const std::vector<std::string>& choices, const std::string& own) {
  const std::unordered_set<std::string> all(choices.begin(), choices.end());
  std::vector<std::size_t> changed(choices.size(), 0);
  for (std::size_t i = 0; i < choices.size(); ++i)
    for (std::size_t s = 0; s < own.size(); ++s) changed[i] += choices[i][s] != own[s];
  std::vector<std::size_t> indivisible;
  std::string rest;
  for (std::size_t w = 0; w < choices.size(); ++w) {
    const std::string& whole = choices[w];
    bool divisible = false;
    for (std::size_t p = 0; p < choices.size() && !divisible; ++p) {
      if (changed[p] >= changed[w]) continue;
      const std::string& part = choices[p];
      rest = whole;
      bool inside = true;
      for (std::size_t s = 0; s < own.size() && inside; ++s) {
        if (part[s] == own[s]) continue;
        inside = part[s] == whole[s];
        rest[s] = own[s];
      }
      divisible = inside && all.count(rest);
    }
    if (!divisible) indivisible.push_back(w);
  }
  return indivisible;
}

class Stretches {
 public:
  Stretches(const ReadingGraph& graph, const ReadingGrid& grid) : graph_(graph), grid_(grid) {}

  // Where a group is in reading order: its first square, row by row.
  static std::pair<int, int> First(const AlternativeGroup& group) {
    std::pair<int, int> first{kMaxReadingRows, 0};
    for (const Alternative& alt : group.alternatives)
      for (const SquareChange& c : alt.changes) first = std::min(first, std::make_pair(c.row, c.column));
    return first;
  }

  ReadingAlternatives Run() {
    ReadingAlternatives result;
    const std::size_t columns = graph_.layers.size() - 1;
    std::uint64_t readings = 1;
    for (std::size_t a = 0; a < columns;) {
      std::size_t b = a + 1;
      while (graph_.layers[b].Nodes() != 1) ++b;
      readings = Times(readings, Stretch(static_cast<int>(a), static_cast<int>(b), result.groups));
      a = b;
    }
    result.otherReadings = readings == kManyReadings ? kManyReadings : readings - 1;
    std::stable_sort(result.groups.begin(), result.groups.end(),
                     [](const AlternativeGroup& x, const AlternativeGroup& y) { return First(x) < First(y); });
    return result;
  }

 private:
  // The squares of columns [a, b) as one text, column by column, a square
  // being (c - a) * rows + r; the quotation's and each path's.
  std::string QuotationText(int a, int b) const {
    std::string text;
    for (int c = a; c < b; ++c)
      for (int r = 0; r < graph_.rows; ++r)
        text += grid_.quotation[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    return text;
  }

  // Lists the paths from `node` of layer c to layer b into `out`, stopping
  // once it holds `max`.
  void Paths(int c, int32_t node, int b, std::string& text, std::vector<std::string>& out, std::size_t max) const {
    if (c == b) {
      out.push_back(text);
      return;
    }
    const ReadingGraph::Layer& layer = graph_.layers[static_cast<std::size_t>(c)];
    for (uint32_t e = layer.firstEdge[static_cast<std::size_t>(node)];
         e < layer.firstEdge[static_cast<std::size_t>(node) + 1] && out.size() < max; ++e) {
      const ReadingGraph::Edge& edge = layer.edges[e];
      std::copy(edge.column.begin(), edge.column.begin() + graph_.rows, text.end() - (b - c) * graph_.rows);
      Paths(c + 1, edge.to, b, text, out, max);
    }
  }

  // The paths from the node of layer a to the one of layer b.
  std::uint64_t Count(int a, int b) const {
    std::vector<std::uint64_t> below{1};
    for (int c = b - 1; c >= a; --c) {
      const ReadingGraph::Layer& layer = graph_.layers[static_cast<std::size_t>(c)];
      std::vector<std::uint64_t> here(layer.Nodes(), 0);
      for (std::size_t n = 0; n < layer.Nodes(); ++n)
        for (uint32_t e = layer.firstEdge[n]; e < layer.firstEdge[n + 1]; ++e) {
          const std::uint64_t more = below[static_cast<std::size_t>(layer.edges[e].to)];
          here[n] = more > kManyReadings - here[n] ? kManyReadings : here[n] + more;
        }
      below = std::move(here);
    }
    return below[0];
  }

  Alternative AlternativeOf(const std::string& reading, const std::string& quotation, int a,
                            const std::vector<int>& squares) const {
    Alternative alt;
    for (int s : squares) {
      const char to = reading[static_cast<std::size_t>(s)], from = quotation[static_cast<std::size_t>(s)];
      if (to != from) alt.changes.push_back({s % graph_.rows, a + s / graph_.rows, from, to});
    }
    std::sort(alt.changes.begin(), alt.changes.end(), InReadingOrder);
    const std::vector<std::string> rows = WithAlternative(grid_, alt);
    alt.punctuationOnly = true;
    for (std::size_t r = 0; r < rows.size(); ++r)
      alt.punctuationOnly = alt.punctuationOnly && WithoutPunctuation(rows[r]) == WithoutPunctuation(grid_.quotation[r]);
    return alt;
  }

  // Adds the groups of columns [a, b); returns the readings of the stretch,
  // the quotation's own part counted.
  std::uint64_t Stretch(int a, int b, std::vector<AlternativeGroup>& groups) {
    const std::string quotation = QuotationText(a, b);
    std::string text = quotation;
    const std::uint64_t count = Count(a, b);
    if (count <= 1) return count;
    std::vector<std::string> readings;
    Paths(a, 0, b, text, readings, kMaxStretchReadings);

    std::vector<int> differing;
    for (std::size_t s = 0; s < quotation.size(); ++s)
      if (std::any_of(readings.begin(), readings.end(), [&](const std::string& r) { return r[s] != quotation[s]; }))
        differing.push_back(static_cast<int>(s));
    const auto n = static_cast<double>(differing.size());
    if (count > kMaxStretchReadings || static_cast<double>(readings.size()) * n * n * n > kMaxSplitWork) {
      AlternativeGroup group;
      group.toldApart = false;
      group.readings = count - 1;
      for (const std::string& r : readings) {
        if (r == quotation) continue;
        group.alternatives.push_back(AlternativeOf(r, quotation, a, differing));
        if (group.alternatives.size() == kShownOfStretch) break;
      }
      groups.push_back(std::move(group));
      return count;
    }

    // The readings on the differing squares alone, which FinestGroups splits.
    std::vector<std::string> narrowed;
    for (const std::string& r : readings) {
      std::string t;
      for (int s : differing) t += r[static_cast<std::size_t>(s)];
      narrowed.push_back(std::move(t));
    }
    for (const std::vector<int>& members : FinestGroups(narrowed, static_cast<int>(differing.size()))) {
      std::vector<int> squares;
      for (int m : members) squares.push_back(differing[static_cast<std::size_t>(m)]);
      std::vector<std::string> choices;
      for (const std::string& r : readings) {
        std::string choice;
        for (int s : squares) choice += r[static_cast<std::size_t>(s)];
        choices.push_back(std::move(choice));
      }
      std::string own;
      for (int s : squares) own += quotation[static_cast<std::size_t>(s)];
      // Each distinct choice but the quotation's, with a reading that makes it.
      std::vector<std::string> distinct;
      std::vector<std::size_t> madeBy;
      {
        std::vector<std::size_t> order(choices.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return choices[x] < choices[y]; });
        for (std::size_t i = 0; i < order.size(); ++i)
          if (choices[order[i]] != own && (i == 0 || choices[order[i]] != choices[order[i - 1]])) {
            distinct.push_back(choices[order[i]]);
            madeBy.push_back(order[i]);
          }
      }
      AlternativeGroup group;
      group.readings = distinct.size();
      if (distinct.size() > kMaxGroupChoices) {
        group.toldApart = false;
        for (std::size_t i = 0; i < kShownOfStretch; ++i)
          group.alternatives.push_back(AlternativeOf(readings[madeBy[i]], quotation, a, squares));
        groups.push_back(std::move(group));
        continue;
      }
      for (std::size_t i : Indivisible(distinct, own))
        group.alternatives.push_back(AlternativeOf(readings[madeBy[i]], quotation, a, squares));
      std::sort(group.alternatives.begin(), group.alternatives.end(), [](const Alternative& x, const Alternative& y) {
        return std::lexicographical_compare(x.changes.begin(), x.changes.end(), y.changes.begin(), y.changes.end(),
                                            [](const SquareChange& p, const SquareChange& q) {
                                              return InReadingOrder(p, q) || (!InReadingOrder(q, p) && p.to < q.to);
                                            });
      });
      groups.push_back(std::move(group));
    }
    return count;
  }

  const ReadingGraph& graph_;
  const ReadingGrid& grid_;
};

}  // namespace

ReadingAlternatives AlternativesOf(const ReadingGraph& graph, const ReadingGrid& grid) {
  if (graph.layers.size() < 2 || graph.layers[0].Nodes() == 0) return {};
  return Stretches(graph, grid).Run();
}

std::vector<std::string> WithAlternative(const ReadingGrid& grid, const Alternative& alternative) {
  std::vector<std::string> rows = grid.quotation;
  for (const SquareChange& c : alternative.changes)
    rows[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.column)] = c.to;
  return rows;
}

}  // namespace oq::compose
