// The kinds of readings. Whether a reading keeps the leftovers is a matter of
// each column alone, so the readings that keep them are exactly the paths
// through the edges that keep them: a filter of the graph, pruned of the
// nodes left without a way through, gives them all at once, however many
// changes of other kinds they are made of.
#include "compose/reading_kinds.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace oq::compose {

namespace {

std::string ColumnLetters(const ReadingGrid& grid, const std::vector<std::string>& rows, std::size_t c) {
  std::string letters;
  for (std::size_t r = 0; r < rows.size(); ++r)
    if (grid.quotation[r][c] != ' ') letters += rows[r][c];
  std::sort(letters.begin(), letters.end());
  return letters;
}

}  // namespace

ReadingGraph SameLeftoverGraph(const ReadingGraph& graph, const ReadingGrid& grid) {
  ReadingGraph kept;
  kept.rows = graph.rows;
  const std::size_t layers = graph.layers.size();
  kept.layers.assign(layers, ReadingGraph::Layer{});
  if (layers < 2 || graph.layers[0].Nodes() == 0) return kept;
  const std::size_t columns = layers - 1;

  std::vector<std::string> own(columns);
  for (std::size_t c = 0; c < columns; ++c) own[c] = ColumnLetters(grid, grid.quotation, c);
  auto keeps = [&](std::size_t c, const ReadingGraph::Edge& e) {
    std::string letters;
    for (std::size_t r = 0; r < grid.quotation.size(); ++r)
      if (grid.quotation[r][c] != ' ') letters += e.column[r];
    std::sort(letters.begin(), letters.end());
    return letters == own[c];
  };

  // Nodes with a kept way to the end, then those of them reached from the start.
  std::vector<std::vector<char>> alive(layers), reached(layers);
  alive[columns].assign(graph.layers[columns].Nodes(), 1);
  for (std::size_t c = columns; c-- > 0;) {
    const ReadingGraph::Layer& layer = graph.layers[c];
    alive[c].assign(layer.Nodes(), 0);
    for (std::size_t n = 0; n < layer.Nodes(); ++n)
      for (uint32_t e = layer.firstEdge[n]; e < layer.firstEdge[n + 1] && !alive[c][n]; ++e)
        alive[c][n] = alive[c + 1][static_cast<std::size_t>(layer.edges[e].to)] && keeps(c, layer.edges[e]);
  }
  for (std::size_t c = 0; c < layers; ++c) reached[c].assign(graph.layers[c].Nodes(), 0);
  if (!alive[0][0]) return kept;
  reached[0][0] = 1;
  std::vector<std::vector<int32_t>> number(layers);
  for (std::size_t c = 0; c < layers; ++c) {
    const ReadingGraph::Layer& layer = graph.layers[c];
    number[c].assign(layer.Nodes(), -1);
    int32_t next = 0;
    for (std::size_t n = 0; n < layer.Nodes(); ++n)
      if (reached[c][n]) number[c][n] = next++;
    if (c == columns) break;
    for (std::size_t n = 0; n < layer.Nodes(); ++n) {
      if (!reached[c][n]) continue;
      for (uint32_t e = layer.firstEdge[n]; e < layer.firstEdge[n + 1]; ++e) {
        const auto to = static_cast<std::size_t>(layer.edges[e].to);
        if (alive[c + 1][to] && keeps(c, layer.edges[e])) reached[c + 1][to] = 1;
      }
    }
  }
  for (std::size_t c = 0; c < columns; ++c) {
    const ReadingGraph::Layer& layer = graph.layers[c];
    ReadingGraph::Layer& into = kept.layers[c];
    for (std::size_t n = 0; n < layer.Nodes(); ++n) {
      if (!reached[c][n]) continue;
      for (uint32_t e = layer.firstEdge[n]; e < layer.firstEdge[n + 1]; ++e) {
        const auto to = static_cast<std::size_t>(layer.edges[e].to);
        if (reached[c + 1][to] && keeps(c, layer.edges[e]))
          into.edges.push_back({layer.edges[e].column, number[c + 1][to]});
      }
      into.firstEdge.push_back(static_cast<uint32_t>(into.edges.size()));
    }
  }
  kept.layers[columns].firstEdge = {0, 0};
  return kept;
}

bool LeavesSameLetters(const ReadingGrid& grid, const Alternative& alternative) {
  const std::vector<std::string> rows = WithAlternative(grid, alternative);
  std::set<int> columns;
  for (const SquareChange& c : alternative.changes) columns.insert(c.column);
  return std::all_of(columns.begin(), columns.end(), [&](int c) {
    const auto column = static_cast<std::size_t>(c);
    return ColumnLetters(grid, rows, column) == ColumnLetters(grid, grid.quotation, column);
  });
}

Alternative AlternativeOfReading(const ReadingGrid& grid, const std::vector<std::string>& reading) {
  Alternative alt;
  for (std::size_t r = 0; r < reading.size() && r < grid.quotation.size(); ++r)
    for (std::size_t c = 0; c < reading[r].size() && c < grid.quotation[r].size(); ++c)
      if (reading[r][c] != grid.quotation[r][c])
        alt.changes.push_back({static_cast<int>(r), static_cast<int>(c), grid.quotation[r][c], reading[r][c]});
  auto letters = [](const std::string& row) {
    std::string kept;
    for (char ch : row)
      if (ch != '.' && ch != '!' && ch != '?' && ch != '\'') kept += ch;
    return kept;
  };
  alt.punctuationOnly = true;
  for (std::size_t r = 0; r < reading.size() && r < grid.quotation.size(); ++r)
    alt.punctuationOnly = alt.punctuationOnly && letters(reading[r]) == letters(grid.quotation[r]);
  return alt;
}

RankedAlternative Classify(const ReadingGrid& grid, const Alternative& alternative, const WordTrie& trie,
                           int commonGrade) {
  RankedAlternative ranked;
  ranked.alternative = alternative;
  const std::vector<std::string> own = QuotationWords(grid);
  const std::set<std::string> ownWords(own.begin(), own.end());
  const std::vector<std::string> rows = WithAlternative(grid, alternative);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (const RowToken& t : TokensOfRow(grid.quotation[r])) {
      const bool touched = std::any_of(alternative.changes.begin(), alternative.changes.end(), [&](const SquareChange& c) {
        return static_cast<std::size_t>(c.row) == r && c.column >= t.start && c.column < t.start + t.length;
      });
      if (!touched) continue;
      for (const std::string& word :
           WordsOfToken(rows[r].substr(static_cast<std::size_t>(t.start), static_cast<std::size_t>(t.length)))) {
        const int node = trie.Find(word);
        const int grade = node == WordTrie::kNoNode ? 0 : trie.GradeOf(node);
        ranked.gradeSum += grade;
        ranked.plausibility = std::max(ranked.plausibility, grade);
        if (ownWords.count(word)) continue;
        if (grade > ranked.rarest) {
          ranked.rarest = grade;
          ranked.rarestWord = word;
        }
      }
    }
  if (!LeavesSameLetters(grid, alternative))
    ranked.kind = ReadingKind::kExposed;
  else
    ranked.kind = ranked.rarest > commonGrade ? ReadingKind::kWeak : ReadingKind::kAmbiguous;
  return ranked;
}

void SortWorstFirst(std::vector<RankedAlternative>& ranked) {
  auto key = [](const RankedAlternative& a) {
    const SquareChange first = a.alternative.changes.empty() ? SquareChange{} : a.alternative.changes.front();
    return std::make_tuple(static_cast<int>(a.kind), a.plausibility, a.alternative.changes.size(), a.gradeSum,
                           first.row, first.column);
  };
  std::stable_sort(ranked.begin(), ranked.end(),
                   [&](const RankedAlternative& x, const RankedAlternative& y) { return key(x) < key(y); });
}

std::vector<RankedAlternative> RankAlternatives(const ReadingGrid& grid, const ReadingAlternatives& all,
                                                const ReadingAlternatives& same, const WordTrie& trie,
                                                int commonGrade) {
  auto squares = [](const Alternative& alt) {
    std::vector<std::tuple<int, int, char>> s;
    for (const SquareChange& c : alt.changes) s.emplace_back(c.row, c.column, c.to);
    return s;
  };
  std::map<std::pair<int, int>, int> groupOfSquare;
  for (std::size_t g = 0; g < all.groups.size(); ++g)
    for (const Alternative& alt : all.groups[g].alternatives)
      for (const SquareChange& c : alt.changes) groupOfSquare[{c.row, c.column}] = static_cast<int>(g);

  std::vector<RankedAlternative> ranked;
  std::set<std::vector<std::tuple<int, int, char>>> kept;
  for (const AlternativeGroup& group : same.groups)
    for (const Alternative& alt : group.alternatives) {
      RankedAlternative r = Classify(grid, alt, trie, commonGrade);
      r.toldApart = group.toldApart;
      std::set<int> groups;
      for (const SquareChange& c : alt.changes) {
        auto at = groupOfSquare.find({c.row, c.column});
        if (at != groupOfSquare.end()) groups.insert(at->second);
      }
      r.groups.assign(groups.begin(), groups.end());
      kept.insert(squares(alt));
      ranked.push_back(std::move(r));
    }
  for (std::size_t g = 0; g < all.groups.size(); ++g)
    for (const Alternative& alt : all.groups[g].alternatives) {
      if (kept.count(squares(alt))) continue;
      RankedAlternative r = Classify(grid, alt, trie, commonGrade);
      r.toldApart = all.groups[g].toldApart;
      r.groups = {static_cast<int>(g)};
      ranked.push_back(std::move(r));
    }
  SortWorstFirst(ranked);
  return ranked;
}

}  // namespace oq::compose
