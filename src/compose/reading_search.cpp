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

// Open addressing over a flat array; it stops growing at a size that keeps
// the whole check well inside its memory budget, and then simply remembers no
// more (the search stays right, only slower).
class DeadStates {
 public:
  bool Contains(const StateKey& key) const {
    if (slots_.empty()) return false;
    for (std::size_t i = Hash(key) & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i].column < 0) return false;
      if (slots_[i] == key) return true;
    }
  }
  void Insert(const StateKey& key) {
    if ((used_ + 1) * 2 > slots_.size()) {
      if (slots_.size() >= kMaxSlots) return;
      Grow();
    }
    std::size_t i = Hash(key) & (slots_.size() - 1);
    while (slots_[i].column >= 0) {
      if (slots_[i] == key) return;
      i = (i + 1) & (slots_.size() - 1);
    }
    slots_[i] = key;
    ++used_;
  }

 private:
  static constexpr std::size_t kFirstSlots = std::size_t{1} << 12;
  static constexpr std::size_t kMaxSlots = std::size_t{1} << 19;  // 36 bytes each

  static std::size_t Hash(const StateKey& key) {
    uint64_t h = static_cast<uint32_t>(key.column) * 0x9E3779B97F4A7C15ull;
    for (const RowState& r : key.rows) {
      h = (h ^ static_cast<uint32_t>(r.word)) * 0xBF58476D1CE4E5B9ull;
      h = (h ^ static_cast<uint32_t>(r.ext)) * 0x94D049BB133111EBull;
    }
    return static_cast<std::size_t>(h ^ (h >> 31));
  }
  void Grow() {
    std::vector<StateKey> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? kFirstSlots : old.size() * 2, StateKey{});
    used_ = 0;
    for (const StateKey& k : old)
      if (k.column >= 0) Insert(k);
  }

  std::vector<StateKey> slots_;
  std::size_t used_ = 0;
};

class Search {
 public:
  Search(const ReadingGrid& grid, const WordTrie& trie, const ReadingLimits& limits)
      : grid_(grid), trie_(trie), limits_(limits) {}

  ReadingResult Run() {
    if (!Prepare()) {
      result_.verdict = ReadingVerdict::kNoReading;
      result_.complete = true;
      return result_;
    }
    Column(0);
    result_.steps = steps_;
    result_.complete = !stopped_;
    if (!result_.others.empty())
      result_.verdict = ReadingVerdict::kNotUnique;
    else if (gaveUp_)
      result_.verdict = ReadingVerdict::kUndecided;
    else
      result_.verdict = sawQuotation_ ? ReadingVerdict::kUnique : ReadingVerdict::kNoReading;
    return result_;
  }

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

  // Whether some reading was completed from column c on.
  bool Column(int c) {
    if (c == columns_) {
      Found();
      return true;
    }
    StateKey key;
    key.column = c;
    std::copy(state_.begin(), state_.end(), key.rows.begin());
    if (dead_.Contains(key)) return false;
    const bool found = Square(c, 0);
    if (!found && !stopped_) dead_.Insert(key);
    return found;
  }

  bool Square(int c, std::size_t i) {
    const std::vector<int>& rows = letterRows_[static_cast<std::size_t>(c)];
    if (i == rows.size()) return Column(c + 1);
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

  int rows_ = 0, columns_ = 0;
  std::vector<std::vector<int>> letterRows_;                // per column, top to bottom
  std::vector<std::vector<std::pair<char, int>>> choices_;  // per column: distinct characters left
  std::vector<std::vector<int>> more_;                      // [row][column]
  std::vector<std::vector<bool>> lettersAhead_;             // [row][column]
  std::vector<int32_t> ownWords_;                           // sorted nodes

  std::array<RowState, kMaxReadingRows> state_{};
  std::vector<std::string> current_;
  DeadStates dead_;
  std::uint64_t steps_ = 0;
  bool stopped_ = false, gaveUp_ = false, sawQuotation_ = false;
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

}  // namespace oq::compose
