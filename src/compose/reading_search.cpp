// The reading search: a depth-first walk over the letter squares, column by
// column and top to bottom, that keeps for each row where its current token
// stands in the trie and drops a character as soon as no word can go on that
// way, or none of the token's remaining length can. A pool's equal characters
// are one choice, so each distinct reading is met once. Column starts from
// which nothing could be completed are remembered: a later path that reaches
// the same row states at the same column is not walked again.
#include "compose/reading_search.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "puzzle/record_check.h"

namespace oq::compose {

namespace {

bool IsGridCharacter(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || c == '!' || c == '\'' || c == '-' || c == '.' || c == '?';
}

// Where a row's current token stands. `word` is the node after the token
// part's last character that is not punctuation (kLeading before any); `ext`
// the node after the punctuation that has followed it since, which is `word`
// when none has, and kNoNode when no word goes on through that punctuation
// (then it can only be trailing).
constexpr int32_t kLeading = -2;
struct RowState {
  int32_t word = kLeading;
  int32_t ext = kLeading;
  bool operator==(const RowState& o) const { return word == o.word && ext == o.ext; }
};

struct StateKey {
  int32_t column = -1;  // -1: an empty slot
  std::array<RowState, kMaxReadingRows> rows{};
  bool operator==(const StateKey& o) const { return column == o.column && rows == o.rows; }
};

// What is remembered of a column start: nothing could be completed from it,
// or (while building a graph) the node it became.
constexpr int32_t kDead = -1;
constexpr int32_t kUnknown = -2;

// Open addressing over a flat array; it stops growing at the limit's size,
// which keeps the whole check well inside its memory budget, and then simply
// remembers no more (the search stays right, only slower).
class StateTable {
 public:
  explicit StateTable(std::size_t maxSlots) {
    while (maxSlots_ * 2 <= maxSlots) maxSlots_ *= 2;
  }
  int32_t Find(const StateKey& key) const {
    if (slots_.empty()) return kUnknown;
    for (std::size_t i = Hash(key) & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i].key.column < 0) return kUnknown;
      if (slots_[i].key == key) return slots_[i].value;
    }
  }
  void Insert(const StateKey& key, int32_t value) {
    if ((used_ + 1) * 2 > slots_.size()) {
      if (slots_.size() >= maxSlots_) return;
      Grow();
    }
    std::size_t i = Hash(key) & (slots_.size() - 1);
    while (slots_[i].key.column >= 0) {
      if (slots_[i].key == key) return;
      i = (i + 1) & (slots_.size() - 1);
    }
    slots_[i] = {key, value};
    ++used_;
  }

 private:
  struct Slot {
    StateKey key;
    int32_t value = kUnknown;
  };
  static constexpr std::size_t kFirstSlots = std::size_t{1} << 12;

  static std::size_t Hash(const StateKey& key) {
    uint64_t h = static_cast<uint32_t>(key.column) * 0x9E3779B97F4A7C15ull;
    for (const RowState& r : key.rows) {
      h = (h ^ static_cast<uint32_t>(r.word)) * 0xBF58476D1CE4E5B9ull;
      h = (h ^ static_cast<uint32_t>(r.ext)) * 0x94D049BB133111EBull;
    }
    return static_cast<std::size_t>(h ^ (h >> 31));
  }
  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? std::min(kFirstSlots, maxSlots_) : old.size() * 2, Slot{});
    used_ = 0;
    for (const Slot& s : old)
      if (s.key.column >= 0) Insert(s.key, s.value);
  }

  std::size_t maxSlots_ = 2;
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

class Search {
 public:
  Search(const ReadingGrid& grid, const WordTrie& trie, const ReadingLimits& limits, ReadingGraph* graph = nullptr)
      : grid_(grid), trie_(trie), limits_(limits), graph_(graph), memo_(limits.maxRememberedStates) {}

  ReadingResult Run() {
    if (!Prepare()) {
      result_.verdict = ReadingVerdict::kNoReading;
      result_.complete = true;
      return result_;
    }
    Column(0);
    result_.steps = steps_;
    if (graph_) {  // FindReadingGraph judges the graph
      result_.complete = !stopped_;
      return result_;
    }
    result_.complete = !stopped_;
    if (!result_.others.empty())
      result_.verdict = ReadingVerdict::kNotUnique;
    else if (gaveUp_)
      result_.verdict = ReadingVerdict::kUndecided;
    else
      result_.verdict = sawQuotation_ ? ReadingVerdict::kUnique : ReadingVerdict::kNoReading;
    return result_;
  }

  bool OutOfRoom() const { return outOfRoom_; }

 private:
  // The search's tables from the grid; false for a grid of no usable shape.
  bool Prepare() {
    rows_ = static_cast<int>(grid_.quotation.size());
    columns_ = static_cast<int>(grid_.pools.size());
    if (rows_ < 1 || rows_ > kMaxReadingRows || columns_ < 1) return false;
    for (const std::string& row : grid_.quotation)
      if (static_cast<int>(row.size()) != columns_) return false;
    current_ = grid_.quotation;

    std::vector<bool> punctuationInPool(static_cast<std::size_t>(columns_), false);
    letterRows_.resize(static_cast<std::size_t>(columns_));
    choices_.resize(static_cast<std::size_t>(columns_));
    for (int c = 0; c < columns_; ++c) {
      std::map<char, int> counts;
      for (char ch : grid_.pools[static_cast<std::size_t>(c)]) {
        ++counts[ch];
        if (!(ch >= 'A' && ch <= 'Z')) punctuationInPool[static_cast<std::size_t>(c)] = true;
      }
      choices_[static_cast<std::size_t>(c)].assign(counts.begin(), counts.end());
      for (int r = 0; r < rows_; ++r)
        if (grid_.quotation[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] != ' ')
          letterRows_[static_cast<std::size_t>(c)].push_back(r);
    }

    more_.assign(static_cast<std::size_t>(rows_), std::vector<int>(static_cast<std::size_t>(columns_), 0));
    lettersAhead_.assign(static_cast<std::size_t>(rows_), std::vector<bool>(static_cast<std::size_t>(columns_)));
    for (int r = 0; r < rows_; ++r) {
      for (const RowToken& t : TokensOfRow(grid_.quotation[static_cast<std::size_t>(r)])) {
        bool letters = true;
        for (int c = t.start + t.length - 1; c >= t.start; --c) {
          more_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = t.start + t.length - 1 - c;
          lettersAhead_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = letters;
          if (punctuationInPool[static_cast<std::size_t>(c)]) letters = false;
        }
      }
    }

    if (graph_) {
      graph_->rows = rows_;
      graph_->layers.assign(static_cast<std::size_t>(columns_) + 1, ReadingGraph::Layer{});
      graph_->layers.back().firstEdge = {0, 0};  // the end node
      building_.resize(static_cast<std::size_t>(columns_));
    }

    for (const std::string& word : QuotationWords(grid_)) {
      const int node = trie_.Find(word);
      if (node != WordTrie::kNoNode) ownWords_.push_back(node);
    }
    std::sort(ownWords_.begin(), ownWords_.end());
    return true;
  }

  bool EndsWord(int32_t node) const {
    return trie_.EndsListWord(node) || std::binary_search(ownWords_.begin(), ownWords_.end(), node);
  }

  // Puts `ch` into the row's token; false when the token can then no longer
  // be made of words. `more` is the number of the token's squares after this
  // one, `lettersAhead` whether only letters can come into them.
  bool Step(RowState& s, char ch, int more, bool lettersAhead) const {
    if (ch == '-') {
      if (s.word != kLeading) {
        if (!EndsWord(s.word)) return false;
        s = RowState{};
      }
    } else if (IsWordPunctuation(ch)) {
      if (s.word != kLeading) {
        if (s.ext >= 0) s.ext = trie_.Child(s.ext, ch);
        if (s.ext < 0 && !EndsWord(s.word)) return false;
      }
    } else {
      const int32_t from = s.word == kLeading ? 0 : s.ext;
      if (from < 0) return false;
      const int32_t next = trie_.Child(from, ch);
      if (next == WordTrie::kNoNode) return false;
      s.word = s.ext = next;
    }
    if (more == 0) {
      const bool ends = s.word == kLeading || EndsWord(s.word);
      s = RowState{};
      return ends;
    }
    if (!lettersAhead) return true;
    if (s.word == kLeading) return trie_.HasWordEndingIn(0, more);
    if (s.ext == s.word) return trie_.HasWordEndingIn(s.word, more);
    return s.ext >= 0 && trie_.HasWordEndingIn(s.ext, more);
  }

  // kDead when no reading could be completed from column c on; otherwise
  // the node of layer c when building a graph, else 0.
  int32_t Column(int c) {
    if (c == columns_) {
      Found();
      return 0;
    }
    StateKey key;
    key.column = c;
    std::copy(state_.begin(), state_.end(), key.rows.begin());
    const int32_t known = memo_.Find(key);
    if (known != kUnknown) return known;
    if (graph_) building_[static_cast<std::size_t>(c)].clear();
    const bool found = Square(c, 0);
    if (!found) {
      if (!stopped_) memo_.Insert(key, kDead);
      return kDead;
    }
    if (!graph_) return 0;
    // A node the search gave up inside is a part of itself: kept, so that
    // what was found stays a path, but never remembered as whole.
    const int32_t node = FinishNode(c);
    if (!stopped_) memo_.Insert(key, node);
    return node;
  }

  int32_t FinishNode(int c) {
    ReadingGraph::Layer& layer = graph_->layers[static_cast<std::size_t>(c)];
    const std::vector<ReadingGraph::Edge>& edges = building_[static_cast<std::size_t>(c)];
    layer.edges.insert(layer.edges.end(), edges.begin(), edges.end());
    layer.firstEdge.push_back(static_cast<uint32_t>(layer.edges.size()));
    return static_cast<int32_t>(layer.Nodes() - 1);
  }

  void AddEdge(int c, int32_t to) {
    ReadingGraph::Edge edge{{' ', ' ', ' ', ' '}, to};
    for (int r = 0; r < rows_; ++r)
      edge.column[static_cast<std::size_t>(r)] = current_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    building_[static_cast<std::size_t>(c)].push_back(edge);
    if (++edges_ > limits_.maxGraphEdges) stopped_ = gaveUp_ = outOfRoom_ = true;
  }

  bool Square(int c, std::size_t i) {
    const std::vector<int>& rows = letterRows_[static_cast<std::size_t>(c)];
    if (i == rows.size()) {
      const int32_t to = Column(c + 1);
      if (to == kDead) return false;
      if (graph_) AddEdge(c, to);
      return true;
    }
    const int row = rows[i];
    const int more = more_[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)];
    const bool lettersAhead = lettersAhead_[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)];
    bool found = false;
    for (auto& [ch, count] : choices_[static_cast<std::size_t>(c)]) {
      if (count == 0) continue;
      if (++steps_ % kStepsPerDeadlineCheck == 0 && limits_.expired && limits_.expired()) {
        stopped_ = gaveUp_ = true;
      }
      if (stopped_) break;
      const RowState saved = state_[static_cast<std::size_t>(row)];
      if (Step(state_[static_cast<std::size_t>(row)], ch, more, lettersAhead)) {
        --count;
        current_[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)] = ch;
        found = Square(c, i + 1) || found;
        ++count;
      }
      state_[static_cast<std::size_t>(row)] = saved;
      if (stopped_) break;
    }
    return found;
  }

  void Found() {
    if (graph_) return;
    if (current_ == grid_.quotation) {
      sawQuotation_ = true;
      return;
    }
    result_.others.push_back(current_);
    if (static_cast<int>(result_.others.size()) >= std::max(1, limits_.maxOthers)) stopped_ = true;
  }

  const ReadingGrid& grid_;
  const WordTrie& trie_;
  const ReadingLimits& limits_;
  ReadingGraph* graph_;

  int rows_ = 0, columns_ = 0;
  std::vector<std::vector<int>> letterRows_;                // per column, top to bottom
  std::vector<std::vector<std::pair<char, int>>> choices_;  // per column: distinct characters left
  std::vector<std::vector<int>> more_;                      // [row][column]
  std::vector<std::vector<bool>> lettersAhead_;             // [row][column]
  std::vector<int32_t> ownWords_;                           // sorted nodes

  std::array<RowState, kMaxReadingRows> state_{};
  std::vector<std::string> current_;
  StateTable memo_;
  std::vector<std::vector<ReadingGraph::Edge>> building_;  // per column: the edges of the node being built
  std::size_t edges_ = 0;
  std::uint64_t steps_ = 0;
  bool stopped_ = false, gaveUp_ = false, outOfRoom_ = false, sawQuotation_ = false;
  ReadingResult result_;
};

}  // namespace

std::vector<RowToken> TokensOfRow(const std::string& row) {
  std::vector<RowToken> tokens;
  const int n = static_cast<int>(row.size());
  for (int c = 0; c < n;) {
    if (row[static_cast<std::size_t>(c)] == ' ') {
      ++c;
      continue;
    }
    int end = c;
    while (end < n && row[static_cast<std::size_t>(end)] != ' ') ++end;
    tokens.push_back({c, end - c});
    c = end;
  }
  return tokens;
}

std::vector<std::string> QuotationWords(const ReadingGrid& grid) {
  std::vector<std::string> words;
  for (const std::string& row : grid.quotation)
    for (const RowToken& t : TokensOfRow(row))
      for (std::string& w : WordsOfToken(row.substr(static_cast<std::size_t>(t.start), static_cast<std::size_t>(t.length))))
        words.push_back(std::move(w));
  return words;
}

std::optional<ReadingGrid> GridFromRecord(const puzzle::AcrosticRecord& record, std::string& problem) {
  const puzzle::RecordCheck check = puzzle::CheckAcrostic(record);
  if (!check.ok()) {
    problem = check.Reason();
    return std::nullopt;
  }
  const int rows = record.rows, columns = record.columns;
  ReadingGrid grid;
  grid.quotation.assign(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(columns), ' '));
  grid.pools.assign(static_cast<std::size_t>(columns), std::string());
  for (int c = 1; c <= columns; ++c) {
    std::string& pool = grid.pools[static_cast<std::size_t>(c - 1)];
    for (int p = 1; p <= rows; ++p) {
      const uint8_t ch = record.cell(c, 4 + p).answer;
      if (!IsGridCharacter(ch)) {
        problem = "pool cell " + std::to_string(c) + "," + std::to_string(4 + p) +
                  " holds a character that is no letter or punctuation";
        return std::nullopt;
      }
      pool += static_cast<char>(ch);
    }
    std::string letters;
    for (int r = 1; r <= rows; ++r) {
      const uint8_t ch = record.cell(c, r).answer;
      if (ch == ' ') continue;
      if (!IsGridCharacter(ch)) {
        problem = "square " + std::to_string(c) + "," + std::to_string(r) +
                  " holds a character that is no letter or punctuation";
        return std::nullopt;
      }
      grid.quotation[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] = static_cast<char>(ch);
      letters += static_cast<char>(ch);
    }
    std::string sortedPool = pool;
    std::sort(sortedPool.begin(), sortedPool.end());
    std::sort(letters.begin(), letters.end());
    if (!std::includes(sortedPool.begin(), sortedPool.end(), letters.begin(), letters.end())) {
      problem = "the pool of column " + std::to_string(c) + " does not hold the letters of its squares";
      return std::nullopt;
    }
  }
  return grid;
}

ReadingResult FindOtherReadings(const ReadingGrid& grid, const WordTrie& trie, const ReadingLimits& limits) {
  return Search(grid, trie, limits).Run();
}

ReadingGraphResult FindReadingGraph(const ReadingGrid& grid, const WordTrie& trie, const ReadingLimits& limits) {
  ReadingGraphResult result;
  Search search(grid, trie, limits, &result.graph);
  const ReadingResult run = search.Run();
  result.steps = run.steps;
  result.complete = run.complete;
  result.outOfRoom = search.OutOfRoom();
  if (run.verdict == ReadingVerdict::kNoReading) {
    result.verdict = ReadingVerdict::kNoReading;
    return result;
  }
  const std::vector<int32_t> quotation = QuotationPath(result.graph, grid);
  const bool quotationReads = !quotation.empty() && quotation.back() == 0;
  const std::vector<std::vector<std::uint64_t>> paths = PathsToEnd(result.graph);
  const std::uint64_t all = paths[0].empty() ? 0 : paths[0][0];
  // A whole graph without the quotation's path is a grid that cannot be
  // read as meant, whatever else it holds.
  if (result.complete && !quotationReads)
    result.verdict = ReadingVerdict::kNoReading;
  else if (all > (quotationReads ? 1u : 0u))
    result.verdict = ReadingVerdict::kNotUnique;
  else
    result.verdict = result.complete ? ReadingVerdict::kUnique : ReadingVerdict::kUndecided;
  return result;
}

std::vector<std::vector<std::uint64_t>> PathsToEnd(const ReadingGraph& graph) {
  std::vector<std::vector<std::uint64_t>> paths(graph.layers.size());
  for (std::size_t c = graph.layers.size(); c-- > 0;) {
    const ReadingGraph::Layer& layer = graph.layers[c];
    paths[c].assign(layer.Nodes(), c + 1 == graph.layers.size() ? 1 : 0);
    for (std::size_t n = 0; n < layer.Nodes(); ++n)
      for (uint32_t e = layer.firstEdge[n]; e < layer.firstEdge[n + 1]; ++e) {
        const std::uint64_t below = paths[c + 1][static_cast<std::size_t>(layer.edges[e].to)];
        paths[c][n] = below > kManyReadings - paths[c][n] ? kManyReadings : paths[c][n] + below;
      }
  }
  return paths;
}

std::vector<int32_t> QuotationPath(const ReadingGraph& graph, const ReadingGrid& grid) {
  std::vector<int32_t> path(graph.layers.size(), -1);
  if (graph.layers.empty() || graph.layers[0].Nodes() == 0) return path;
  path[0] = 0;
  for (std::size_t c = 0; c + 1 < graph.layers.size(); ++c) {
    const ReadingGraph::Layer& layer = graph.layers[c];
    const auto n = static_cast<std::size_t>(path[c]);
    for (uint32_t e = layer.firstEdge[n]; e < layer.firstEdge[n + 1] && path[c + 1] < 0; ++e) {
      bool same = true;
      for (std::size_t r = 0; r < grid.quotation.size(); ++r) same = same && layer.edges[e].column[r] == grid.quotation[r][c];
      if (same) path[c + 1] = layer.edges[e].to;
    }
    if (path[c + 1] < 0) break;
  }
  return path;
}

std::vector<std::vector<std::string>> GraphReadings(const ReadingGraph& graph, const ReadingGrid& grid,
                                                    std::size_t max) {
  std::vector<std::vector<std::string>> readings;
  if (graph.layers.empty() || graph.layers[0].Nodes() == 0 || max == 0) return readings;
  std::vector<std::string> rows = grid.quotation;
  // Depth first, one edge index per column on the way down.
  const std::size_t columns = graph.layers.size() - 1;
  std::vector<uint32_t> edge(columns + 1), end(columns + 1);
  std::size_t c = 0;
  edge[0] = graph.layers[0].firstEdge[0];
  end[0] = graph.layers[0].firstEdge[1];
  while (true) {
    if (c == columns) {
      readings.push_back(rows);
      if (readings.size() == max) break;
      --c;
      ++edge[c];
      continue;
    }
    if (edge[c] == end[c]) {
      if (c == 0) break;
      --c;
      ++edge[c];
      continue;
    }
    const ReadingGraph::Edge& e = graph.layers[c].edges[edge[c]];
    for (std::size_t r = 0; r < rows.size(); ++r) rows[r][c] = e.column[r];
    ++c;
    if (c < columns) {
      const ReadingGraph::Layer& layer = graph.layers[c];
      edge[c] = layer.firstEdge[static_cast<std::size_t>(e.to)];
      end[c] = layer.firstEdge[static_cast<std::size_t>(e.to) + 1];
    }
  }
  return readings;
}

}  // namespace oq::compose
