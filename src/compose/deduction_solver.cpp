// The solver keeps, for every letter square, the characters it may still
// take, and for every row word the list words that still fit it; a round
// asks the rules in order and applies the first that finds anything, all of
// its findings at once, so the record does not depend on the order in which
// the squares are visited. A trial copies the state, fills one word in and
// runs the rules short of trials on the copy.
#include "compose/deduction_solver.h"

#include <algorithm>
#include <cstdint>

namespace oq::compose {

namespace {

// A-Z, then the punctuation a square can hold.
constexpr int kSymbols = 31;
using Mask = uint32_t;
constexpr Mask kAllSymbols = (Mask{1} << kSymbols) - 1;

int SymbolOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  switch (c) {
    case '!': return 26;
    case '\'': return 27;
    case '-': return 28;
    case '.': return 29;
    case '?': return 30;
    default: return -1;
  }
}

char CharOf(int symbol) { return symbol < 26 ? static_cast<char>('A' + symbol) : "!'-.?"[symbol - 26]; }

Mask Bit(char c) {
  const int s = SymbolOf(c);
  return s < 0 ? 0 : Mask{1} << s;
}

int Bits(Mask m) { return __builtin_popcount(m); }

int OnlySymbol(Mask m) { return __builtin_ctz(m); }

// Every filling of a row word's squares, each square from its mask, that
// reads as known words. The grammar of a word: parts apart by hyphens; a
// part is punctuation, then a known word or none, then punctuation, where
// the word may be followed by 'S. Only the trie's paths to known words are
// walked, so the rest of it (rarer words, a search's extra words) costs
// nothing and counts for nothing.
class Fillings {
 public:
  Fillings(const WordTrie& trie, int upToGrade, const std::vector<Mask>& masks, std::size_t max)
      : trie_(trie), upToGrade_(upToGrade), masks_(masks), max_(max), current_(masks.size(), ' ') {}

  // False when there are more than `max`, or so many ways to try that there
  // might be.
  bool Find(std::vector<std::string>& out) {
    Walk(0, kLead, kRoot);
    if (over_) return false;
    std::sort(found_.begin(), found_.end());
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
    out = std::move(found_);
    return true;
  }

 private:
  enum Phase {
    kLead,        // no letter yet in this part
    kWord,        // within a path of the trie, at `node`
    kApostrophe,  // a list word and an apostrophe: an S may follow
    kTrail,       // after the part's word: only punctuation
  };

  static constexpr int kRoot = 0;

  // Where a part's letters lead, kNoNode where to no known word.
  int Next(int at, char c) const {
    const int next = trie_.Child(at, c);
    return next != WordTrie::kNoNode && trie_.LeadsToListWordUpTo(next, upToGrade_) ? next : WordTrie::kNoNode;
  }
  bool EndsWord(int at) const { return trie_.EndsListWordUpTo(at, upToGrade_); }

  void Walk(std::size_t i, Phase phase, int node) {
    if (over_ || ++steps_ > kMaxSteps) {
      over_ = true;
      return;
    }
    if (i == masks_.size()) {
      if (phase != kWord || EndsWord(node)) {
        found_.push_back(current_);
        if (found_.size() > 2 * max_) over_ = true;  // duplicates are dropped later
      }
      return;
    }
    for (Mask rest = masks_[i]; rest; rest &= rest - 1) {
      const char c = CharOf(OnlySymbol(rest));
      current_[i] = c;
      const bool letter = c >= 'A' && c <= 'Z';
      const bool ends = phase == kWord && EndsWord(node);
      if (c == '-') {
        if (phase != kWord || ends) Walk(i + 1, kLead, kRoot);
        continue;
      }
      switch (phase) {
        case kLead:
          if (!letter) {
            Walk(i + 1, kLead, kRoot);
          } else if (const int next = Next(kRoot, c); next != WordTrie::kNoNode) {
            Walk(i + 1, kWord, next);
          }
          break;
        case kWord:
          if (const int next = Next(node, c); next != WordTrie::kNoNode) Walk(i + 1, kWord, next);
          if (!letter && ends) Walk(i + 1, c == '\'' ? kApostrophe : kTrail, kRoot);
          break;
        case kApostrophe:
          if (c == 'S' || !letter) Walk(i + 1, kTrail, kRoot);
          break;
        case kTrail:
          if (!letter) Walk(i + 1, kTrail, kRoot);
          break;
      }
    }
  }

  // Punctuation in many pools of a long word could make the walk long
  // without a single filling at its end.
  static constexpr std::size_t kMaxSteps = std::size_t{1} << 18;

  const WordTrie& trie_;
  const int upToGrade_;
  const std::vector<Mask>& masks_;
  const std::size_t max_;
  std::size_t steps_ = 0;
  std::string current_;
  std::vector<std::string> found_;
  bool over_ = false;
};

struct Square {
  int row = 0, column = 0;
  int word = 0;      // the row word it is in
  int position = 0;  // its place in that word
};

struct RowWord {
  std::vector<int> squares;  // left to right
  bool known = false;        // the list fits it at the start
  std::vector<std::string> fillings;
};

// What changes as the grid fills.
struct State {
  std::vector<char> filled;                         // per square, 0 while open
  std::vector<Mask> allowed;                        // per square
  std::vector<Mask> possible;                       // per square: allowed, and what its word's fillings have there
  std::vector<std::array<int, kSymbols>> left;      // per column: its pool less its filled squares
  std::vector<std::vector<uint16_t>> alive;         // per row word: the fillings that still fit
  int open = 0;
  bool broken = false;
};

using Finding = std::pair<int, char>;  // a square and its character

class Solver {
 public:
  Solver(const PuzzleView& view, const KnownWords& words, const DeductionLimits& limits)
      : view_(view), trie_(words.list), upToGrade_(words.upToGrade), limits_(limits) {}

  Deduction Run() {
    Deduction record;
    if (!Prepare(record)) return record;
    State state = start_;
    Refresh(state);
    Budget budget{limits_.maxChoices, 0};
    Deduce(state, record, budget);
    record.guesses = budget.guesses;
    record.gaveUp = OutOfWork();
    record.work = work_;
    record.contradiction = state.broken;
    record.finished = !state.broken && state.open == 0;
    for (std::size_t q = 0; q < squares_.size(); ++q) {
      const Square& s = squares_[q];
      record.grid[static_cast<std::size_t>(s.row)][static_cast<std::size_t>(s.column)] =
          state.filled[q] ? state.filled[q] : Deduction::kUnfilled;
      record.filledSquares += state.filled[q] != 0;
    }
    return record;
  }

  struct Budget {
    int choicesLeft;
    int guesses;  // choices taken back
  };

  // The rules until they find nothing more; then a choice between what
  // several list words fit alike, and the rules again. A choice that leads
  // to a dead end is taken back and the next one tried, as long as the
  // budget lasts. The state is the finished grid, or where the rules stopped
  // before the first choice.
  void Deduce(State& state, Deduction& record, Budget& budget) const {
    Rounds(state, record);
    if (state.broken || state.open == 0 || OutOfWork()) return;
    std::vector<std::vector<Finding>> options = Options(state);
    if (options.empty() || budget.choicesLeft <= 0) return;
    --budget.choicesLeft;
    for (const std::vector<Finding>& option : options) {
      State trial = state;
      FillAll(trial, option);
      if (!trial.broken) Refresh(trial);
      Deduction path = record;
      ++path.choices;
      Deduce(trial, path, budget);
      if (!trial.broken && trial.open == 0) {
        record = path;
        state = std::move(trial);
        return;
      }
      ++budget.guesses;
      if (budget.choicesLeft <= 0 || OutOfWork()) return;
    }
  }

  void Rounds(State& state, Deduction& record) const {
    while (!state.broken && state.open > 0 && !OutOfWork()) {
      int used = -1;
      for (int rule = 0; rule < kDeductionRules && used < 0; ++rule)
        if (Apply(static_cast<DeductionRule>(rule), state)) used = rule;
      if (used < 0) return;
      ++record.rounds[static_cast<std::size_t>(used)];
      ++record.totalRounds;
    }
  }

  // What a choice can be between: the fillings of the word that fewest fit,
  // or where only words the list does not know are left, the characters of
  // the square that fewest fit.
  std::vector<std::vector<Finding>> Options(const State& state) const {
    std::vector<std::vector<Finding>> options;
    std::size_t best = words_.size();
    for (std::size_t w = 0; w < words_.size(); ++w) {
      if (!words_[w].known || state.alive[w].size() < 2) continue;
      if (best == words_.size() || state.alive[w].size() < state.alive[best].size()) best = w;
    }
    if (best < words_.size()) {
      const RowWord& word = words_[best];
      for (uint16_t f : state.alive[best]) {
        std::vector<Finding>& option = options.emplace_back();
        for (std::size_t i = 0; i < word.squares.size(); ++i)
          if (!state.filled[static_cast<std::size_t>(word.squares[i])])
            option.emplace_back(word.squares[i], word.fillings[f][i]);
      }
      return options;
    }
    std::size_t square = squares_.size();
    for (std::size_t q = 0; q < squares_.size(); ++q)
      if (!state.filled[q] && Bits(state.possible[q]) >= 2 &&
          (square == squares_.size() || Bits(state.possible[q]) < Bits(state.possible[square])))
        square = q;
    if (square < squares_.size())
      for (Mask rest = state.possible[square]; rest; rest &= rest - 1)
        options.push_back({{static_cast<int>(square), CharOf(OnlySymbol(rest))}});
    return options;
  }

  bool Prepare(Deduction& record) {
    rows_ = static_cast<int>(view_.squares.size());
    columns_ = static_cast<int>(view_.pools.size());
    if (rows_ < 1 || columns_ < 1) return false;
    for (const std::string& row : view_.squares)
      if (static_cast<int>(row.size()) != columns_) return false;
    record.grid.assign(static_cast<std::size_t>(rows_), std::string(static_cast<std::size_t>(columns_), ' '));

    start_.left.assign(static_cast<std::size_t>(columns_), {});
    for (int c = 0; c < columns_; ++c)
      for (char ch : view_.pools[static_cast<std::size_t>(c)])
        if (SymbolOf(ch) >= 0) ++start_.left[static_cast<std::size_t>(c)][static_cast<std::size_t>(SymbolOf(ch))];
    columnSquares_.assign(static_cast<std::size_t>(columns_), {});
    for (int r = 0; r < rows_; ++r) {
      const std::string& row = view_.squares[static_cast<std::size_t>(r)];
      for (int c = 0; c < columns_;) {
        if (row[static_cast<std::size_t>(c)] == kBlankSquare) {
          ++c;
          continue;
        }
        RowWord word;
        for (; c < columns_ && row[static_cast<std::size_t>(c)] != kBlankSquare; ++c) {
          const int q = static_cast<int>(squares_.size());
          squares_.push_back({r, c, static_cast<int>(words_.size()), static_cast<int>(word.squares.size())});
          word.squares.push_back(q);
          columnSquares_[static_cast<std::size_t>(c)].push_back(q);
        }
        words_.push_back(std::move(word));
      }
    }
    record.letterSquares = static_cast<int>(squares_.size());

    start_.filled.assign(squares_.size(), 0);
    start_.allowed.assign(squares_.size(), 0);
    start_.possible.assign(squares_.size(), 0);
    start_.open = static_cast<int>(squares_.size());
    for (std::size_t q = 0; q < squares_.size(); ++q) {
      Mask m = 0;
      for (int s = 0; s < kSymbols; ++s)
        if (start_.left[static_cast<std::size_t>(squares_[q].column)][static_cast<std::size_t>(s)] > 0)
          m |= Mask{1} << s;
      start_.allowed[q] = m;
    }
    start_.alive.assign(words_.size(), {});
    for (std::size_t w = 0; w < words_.size(); ++w) {
      RowWord& word = words_[w];
      std::vector<Mask> masks;
      for (int q : word.squares) masks.push_back(start_.allowed[static_cast<std::size_t>(q)]);
      std::vector<std::string> fillings;
      const bool few = Fillings(trie_, upToGrade_, masks, limits_.maxFittingWords).Find(fillings);
      if (!few || fillings.empty() || fillings.size() > limits_.maxFittingWords) continue;
      word.known = true;
      word.fillings = std::move(fillings);
      for (std::size_t i = 0; i < word.fillings.size(); ++i) start_.alive[w].push_back(static_cast<uint16_t>(i));
    }
    return true;
  }

  int Column(int q) const { return squares_[static_cast<std::size_t>(q)].column; }

  // Puts `ch` into square q, or marks the state broken when the pool has
  // none of it left or the square holds another character.
  void Fill(State& state, int q, char ch) const {
    const auto uq = static_cast<std::size_t>(q);
    if (state.filled[uq]) {
      if (state.filled[uq] != ch) state.broken = true;
      return;
    }
    const int s = SymbolOf(ch);
    std::array<int, kSymbols>& left = state.left[static_cast<std::size_t>(Column(q))];
    if (s < 0 || !(state.allowed[uq] & (Mask{1} << s)) || left[static_cast<std::size_t>(s)] == 0) {
      state.broken = true;
      return;
    }
    state.filled[uq] = ch;
    state.allowed[uq] = Mask{1} << s;
    --state.open;
    if (--left[static_cast<std::size_t>(s)] == 0)
      for (int other : columnSquares_[static_cast<std::size_t>(Column(q))])
        if (!state.filled[static_cast<std::size_t>(other)]) state.allowed[static_cast<std::size_t>(other)] &= ~(Mask{1} << s);
  }

  void FillAll(State& state, const std::vector<Finding>& findings) const {
    for (const auto& [q, ch] : findings) {
      Fill(state, q, ch);
      if (state.broken) return;
    }
  }

  // The words' fillings against the squares' masks, and what each square
  // can still take.
  void Refresh(State& state) const {
    for (std::size_t w = 0; w < words_.size() && !state.broken; ++w) {
      const RowWord& word = words_[w];
      if (!word.known) {
        for (int q : word.squares) state.possible[static_cast<std::size_t>(q)] = state.allowed[static_cast<std::size_t>(q)];
        continue;
      }
      std::vector<uint16_t>& alive = state.alive[w];
      work_ += alive.size() + 1;
      alive.erase(std::remove_if(alive.begin(), alive.end(),
                                 [&](uint16_t f) {
                                   const std::string& filling = word.fillings[f];
                                   for (std::size_t i = 0; i < word.squares.size(); ++i)
                                     if (!(state.allowed[static_cast<std::size_t>(word.squares[i])] & Bit(filling[i])))
                                       return true;
                                   return false;
                                 }),
                  alive.end());
      if (alive.empty()) state.broken = true;
      for (std::size_t i = 0; i < word.squares.size(); ++i) {
        Mask m = 0;
        for (uint16_t f : alive) m |= Bit(word.fillings[f][i]);
        state.possible[static_cast<std::size_t>(word.squares[i])] = state.allowed[static_cast<std::size_t>(word.squares[i])] & m;
      }
    }
    for (std::size_t q = 0; q < squares_.size() && !state.broken; ++q)
      if (!state.filled[q] && state.possible[q] == 0) state.broken = true;
  }

  // Applies the rule everywhere it finds something; false when it finds
  // nothing. The state is refreshed afterwards.
  bool Apply(DeductionRule rule, State& state) const {
    bool found = false;
    switch (rule) {
      case DeductionRule::kLastLetter: found = LastLetter(state); break;
      case DeductionRule::kOnlyWord: found = OnlyWord(state); break;
      case DeductionRule::kOneLetterFits: found = OneLetterFits(state); break;
      case DeductionRule::kOnlySquare: found = OnlySquare(state); break;
      case DeductionRule::kPoolShare: found = PoolShare(state); break;
      case DeductionRule::kTrial: found = Trial(state); break;
    }
    if (found) Refresh(state);
    return found;
  }

  bool LastLetter(State& state) const {
    std::vector<Finding> findings;
    for (int c = 0; c < columns_; ++c) {
      const std::array<int, kSymbols>& left = state.left[static_cast<std::size_t>(c)];
      int kinds = 0, symbol = 0;
      for (int s = 0; s < kSymbols; ++s)
        if (left[static_cast<std::size_t>(s)] > 0) ++kinds, symbol = s;
      if (kinds != 1) continue;
      for (int q : columnSquares_[static_cast<std::size_t>(c)])
        if (!state.filled[static_cast<std::size_t>(q)]) findings.emplace_back(q, CharOf(symbol));
    }
    FillAll(state, findings);
    return !findings.empty();
  }

  bool OnlyWord(State& state) const {
    std::vector<Finding> findings;
    for (std::size_t w = 0; w < words_.size(); ++w) {
      const RowWord& word = words_[w];
      if (!word.known || state.alive[w].size() != 1) continue;
      const std::string& filling = word.fillings[state.alive[w][0]];
      for (std::size_t i = 0; i < word.squares.size(); ++i)
        if (!state.filled[static_cast<std::size_t>(word.squares[i])]) findings.emplace_back(word.squares[i], filling[i]);
    }
    FillAll(state, findings);
    return !findings.empty();
  }

  bool OneLetterFits(State& state) const {
    std::vector<Finding> findings;
    for (std::size_t q = 0; q < squares_.size(); ++q)
      if (!state.filled[q] && Bits(state.possible[q]) == 1)
        findings.emplace_back(static_cast<int>(q), CharOf(OnlySymbol(state.possible[q])));
    FillAll(state, findings);
    return !findings.empty();
  }

  // How many of the column's remaining pool characters go to its blank
  // squares' phrase letters rather than to its open squares.
  int Spare(const State& state, int c) const {
    int left = 0, open = 0;
    for (int n : state.left[static_cast<std::size_t>(c)]) left += n;
    for (int q : columnSquares_[static_cast<std::size_t>(c)]) open += !state.filled[static_cast<std::size_t>(q)];
    return left - open;
  }

  bool OnlySquare(State& state) const {
    std::vector<Finding> findings;
    for (int c = 0; c < columns_ && !state.broken; ++c) {
      const int spare = Spare(state, c);
      for (int s = 0; s < kSymbols; ++s) {
        const int need = state.left[static_cast<std::size_t>(c)][static_cast<std::size_t>(s)] - spare;
        if (need <= 0) continue;
        std::vector<int> can;
        bool newOne = false;
        for (int q : columnSquares_[static_cast<std::size_t>(c)]) {
          const auto uq = static_cast<std::size_t>(q);
          if (state.filled[uq] || !(state.possible[uq] & (Mask{1} << s))) continue;
          can.push_back(q);
          newOne |= Bits(state.possible[uq]) > 1;
        }
        if (static_cast<int>(can.size()) < need) {
          state.broken = true;
        } else if (static_cast<int>(can.size()) == need && newOne) {
          for (int q : can) findings.emplace_back(q, CharOf(s));
        }
      }
    }
    if (state.broken) return true;
    FillAll(state, findings);
    return !findings.empty();
  }

  // Every way to give the column's open squares distinct pool characters
  // that fit them; `fits` gathers, per open square, the characters some way
  // gives it. False when there is no way at all.
  bool ShareOut(const State& state, int c, std::vector<int>& open, std::vector<Mask>& fits) const {
    open.clear();
    for (int q : columnSquares_[static_cast<std::size_t>(c)])
      if (!state.filled[static_cast<std::size_t>(q)]) open.push_back(q);
    fits.assign(open.size(), 0);
    std::array<int, kSymbols> left = state.left[static_cast<std::size_t>(c)];
    std::vector<int> chosen(open.size(), 0);
    bool any = false;
    // At most four squares of at most four kinds of character each.
    auto walk = [&](auto& self, std::size_t i) -> void {
      if (i == open.size()) {
        any = true;
        for (std::size_t k = 0; k < open.size(); ++k) fits[k] |= Mask{1} << chosen[k];
        return;
      }
      for (Mask rest = state.possible[static_cast<std::size_t>(open[i])]; rest; rest &= rest - 1) {
        const int s = OnlySymbol(rest);
        if (left[static_cast<std::size_t>(s)] == 0) continue;
        --left[static_cast<std::size_t>(s)];
        chosen[i] = s;
        self(self, i + 1);
        ++left[static_cast<std::size_t>(s)];
      }
    };
    walk(walk, 0);
    return any;
  }

  bool PoolShare(State& state) const {
    bool found = false;
    std::vector<int> open;
    std::vector<Mask> fits;
    for (int c = 0; c < columns_; ++c) {
      if (!ShareOut(state, c, open, fits)) {
        state.broken = true;
        return true;
      }
      for (std::size_t k = 0; k < open.size(); ++k) {
        const auto q = static_cast<std::size_t>(open[k]);
        if (fits[k] == state.possible[q]) continue;
        state.allowed[q] &= fits[k];
        found = true;
      }
    }
    return found;
  }

  // The rules short of trials until none finds anything, or the state breaks.
  void Settle(State& state) const {
    Refresh(state);
    while (!state.broken && state.open > 0 && !OutOfWork()) {
      bool found = false;
      for (int rule = 0; rule < static_cast<int>(DeductionRule::kTrial) && !found; ++rule)
        found = Apply(static_cast<DeductionRule>(rule), state);
      if (!found) break;
    }
  }

  bool Trial(State& state) const {
    std::vector<std::pair<std::size_t, uint16_t>> refuted;
    for (std::size_t w = 0; w < words_.size(); ++w) {
      const RowWord& word = words_[w];
      const std::vector<uint16_t>& alive = state.alive[w];
      if (!word.known || alive.size() < 2 || alive.size() > limits_.maxTrialWords) continue;
      for (uint16_t f : alive) {
        State trial = state;
        const std::string& filling = word.fillings[f];
        for (std::size_t i = 0; i < word.squares.size() && !trial.broken; ++i)
          Fill(trial, word.squares[i], filling[i]);
        if (!trial.broken) Settle(trial);
        if (trial.broken) refuted.emplace_back(w, f);
      }
    }
    for (const auto& [w, f] : refuted) {
      std::vector<uint16_t>& alive = state.alive[w];
      alive.erase(std::remove(alive.begin(), alive.end(), f), alive.end());
    }
    return !refuted.empty();
  }

  // A grid made to make the rules slow (long words that thousands of list
  // words fit, rules that run after every choice) is given up after so
  // much work, counted in fillings looked at; the count is the same on
  // every machine.
  bool OutOfWork() const { return work_ > limits_.maxWork; }

  const PuzzleView& view_;
  const WordTrie& trie_;
  const int upToGrade_;
  const DeductionLimits& limits_;
  mutable std::uint64_t work_ = 0;
  int rows_ = 0, columns_ = 0;
  std::vector<Square> squares_;
  std::vector<RowWord> words_;
  std::vector<std::vector<int>> columnSquares_;  // per column, top to bottom
  State start_;
};

}  // namespace

PuzzleView ViewOf(const ReadingGrid& grid) {
  PuzzleView view;
  for (const std::string& row : grid.quotation) {
    std::string squares = row;
    for (char& c : squares) c = c == ' ' ? kBlankSquare : kLetterSquare;
    view.squares.push_back(std::move(squares));
  }
  view.pools = grid.pools;
  return view;
}

const char* DeductionRuleName(DeductionRule rule) {
  switch (rule) {
    case DeductionRule::kLastLetter: return "one letter left";
    case DeductionRule::kOnlyWord: return "only word";
    case DeductionRule::kOneLetterFits: return "one letter fits";
    case DeductionRule::kOnlySquare: return "only square";
    case DeductionRule::kPoolShare: return "pool shared out";
    case DeductionRule::kTrial: return "word tried";
  }
  return "";
}

Deduction SolveByDeduction(const PuzzleView& view, const KnownWords& words, const DeductionLimits& limits) {
  return Solver(view, words, limits).Run();
}

Deduction SolveByDeduction(const PuzzleView& view, const WordTrie& words, const DeductionLimits& limits) {
  return SolveByDeduction(view, KnownWords{words, 0}, limits);
}

}  // namespace oq::compose
