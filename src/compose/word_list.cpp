// Word normalisation and the trie's construction. The trie is built once by
// dealing the words out character by character, each node's children
// allocated together so that a bit mask and a count find any of them; the
// lengths of the words below a node are gathered afterwards, children before
// parents.
#include "compose/word_list.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace oq::compose {

namespace {

// Letters of either case, the hyphen and the punctuation around words: a
// table, since a list's every character is looked up.
constexpr std::array<bool, 256> kTokenCharacters = [] {
  std::array<bool, 256> token{};
  for (int c = 'A'; c <= 'Z'; ++c) token[static_cast<std::size_t>(c)] = token[static_cast<std::size_t>(c - 'A' + 'a')] = true;
  for (char c : {'-', '.', '!', '?', '\''}) token[static_cast<unsigned char>(c)] = true;
  return token;
}();

bool IsTokenCharacter(char c) { return kTokenCharacters[static_cast<unsigned char>(c)]; }

bool IsLineBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Calls `word` with each word of a token as it stands in the token (in its
// own case), or not at all when the token holds a character no square can.
template <typename Visit>
void ForEachWordOfToken(std::string_view token, Visit&& word) {
  for (char c : token)
    if (!IsTokenCharacter(c)) return;
  std::size_t begin = 0;
  while (begin <= token.size()) {
    std::size_t end = token.find('-', begin);
    if (end == std::string_view::npos) end = token.size();
    std::size_t first = begin, last = end;
    while (first < last && IsWordPunctuation(token[first])) ++first;
    while (last > first && IsWordPunctuation(token[last - 1])) --last;
    if (first < last) word(token.substr(first, last - first));
    begin = end + 1;
  }
}

// Calls `word` with each word of a list's text that `entries` keeps. A list
// is a hundred thousand lines, so nothing here makes a string.
template <typename Visit>
void ForEachListWord(std::string_view text, ListEntries entries, Visit&& word) {
  // A list saved as "UTF-8 with BOM" would otherwise lose its first word.
  std::size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (pos < text.size()) {
    std::size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    std::size_t first = pos, last = eol;
    pos = eol + 1;
    while (first < last && IsLineBlank(text[first])) ++first;
    while (last > first && IsLineBlank(text[last - 1])) --last;
    if (first == last || text[first] == '#') continue;
    const std::string_view entry = text.substr(first, last - first);
    if (entries == ListEntries::kAll) {
      ForEachWordOfToken(entry, word);
    } else if (IsPlainEntry(entry)) {
      const bool graded = entries == ListEntries::kGradedWords;
      ForEachWordOfToken(entry, [&word, graded](std::string_view w) {
        if (!IsStrayLetter(w) && !(graded && IsLetterPlural(w))) word(w);
      });
    }
  }
}

}  // namespace

bool IsWordPunctuation(char c) { return c == '.' || c == '!' || c == '?' || c == '\'' || c == '-'; }

std::vector<std::string> WordsOfToken(const std::string& token) {
  std::vector<std::string> words;
  ForEachWordOfToken(token, [&words](std::string_view w) {
    std::string& upper = words.emplace_back(w);
    std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
  });
  return words;
}

std::vector<std::string> ParseWordList(const std::string& text, ListEntries entries) {
  std::vector<std::string> words;
  ForEachListWord(text, entries, [&words](std::string_view w) {
    std::string& upper = words.emplace_back(w);
    std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
  });
  return words;
}

WordTrie::WordTrie() : nodes_(1), commonestBelow_(1, 0) {}

// The usable words side by side in one buffer, upper case, each ended by a
// 0 byte that sorts before every symbol and then its grade (0 for none); a
// word is its start shifted left once, the low bit telling whether it came
// from the list.
struct WordTrie::Words {
  std::string chars;
  std::vector<uint32_t> starts;
  // `fromToken`: a word WordsOfToken would give, in any case, which only
  // needs its letters raised.
  void Add(std::string_view w, bool list, bool fromToken = false, uint8_t grade = 0) {
    if (w.empty() || chars.size() + w.size() >= (uint32_t{1} << 31)) return;
    const std::size_t at = chars.size();
    chars.append(w.data(), w.size());
    bool usable = true;
    for (std::size_t i = at; i < chars.size(); ++i) {
      chars[i] = Upper(chars[i]);
      usable &= fromToken || SymbolOf(chars[i]) >= 0;
    }
    if (!usable) {
      chars.resize(at);
      return;
    }
    chars += '\0';
    chars += static_cast<char>(grade);
    starts.push_back(static_cast<uint32_t>(at) << 1 | list);
  }
};

WordTrie::WordTrie(std::vector<std::string> listWords, const std::vector<std::string>& extraWords) : nodes_(1) {
  Words words;
  for (const std::string& w : listWords) words.Add(w, true);
  for (const std::string& w : extraWords) words.Add(w, false);
  Build(std::move(words), false);
}

WordTrie::WordTrie(std::string_view listText, ListEntries entries, const std::vector<std::string>& extraWords,
                   const std::vector<GradedPart>& parts)
    : nodes_(1) {
  Words words;
  words.chars.reserve(listText.size() + listText.size() / 4);
  words.starts.reserve(listText.size() / 8);
  std::size_t part = 0;
  ForEachListWord(listText, entries, [&](std::string_view w) {
    const auto at = static_cast<std::size_t>(w.data() - listText.data());
    while (part < parts.size() && at >= parts[part].end) ++part;
    const int grade = part < parts.size() ? std::clamp(parts[part].grade, 1, 255) : 0;
    words.Add(w, true, true, static_cast<uint8_t>(grade));
  });
  for (const std::string& w : extraWords) words.Add(w, false);
  Build(std::move(words), !parts.empty());
}

void WordTrie::Build(Words all, bool graded) {
  const std::string& chars = all.chars;
  // A range of words sharing their first `depth` characters, the path to
  // `node`, lies at [lo, hi) of lists[list]. Each range is dealt out by its
  // next character into the other list, as a radix sort would: no two words
  // are ever compared, and equal words end at the same node.
  struct Range {
    int32_t node;
    std::size_t lo, hi, depth;
    int list;
  };
  std::array<std::vector<uint32_t>, 2> lists = {std::move(all.starts), {}};
  lists[1].resize(lists[0].size());
  std::vector<uint8_t> slots;  // per word of the range: 0 when it ends here, else its next symbol + 1
  nodes_.reserve(chars.size() / 4);
  std::vector<Range> pending;
  pending.reserve(1024);
  // A list word's grade where it ends, the commonest of equal words'.
  std::vector<std::pair<int32_t, uint8_t>> ends;
  auto graded_end = [&](int32_t node, uint8_t grade) {
    if (graded && grade) ends.emplace_back(node, grade);
  };
  pending.push_back({0, 0, lists[0].size(), 0, 0});
  while (!pending.empty()) {
    Range r = pending.back();
    pending.pop_back();
    const std::vector<uint32_t>& words = lists[static_cast<std::size_t>(r.list)];
    if (r.hi - r.lo == 1) {
      // Most nodes lie on the tail of a single word: a chain, nothing to deal.
      const char* w = chars.data() + (words[r.lo] >> 1) + r.depth;
      int32_t at = r.node;
      for (; *w; ++w) {
        const auto next = static_cast<int32_t>(nodes_.size());
        nodes_[static_cast<std::size_t>(at)].children |= 1u << SymbolOf(*w);
        nodes_[static_cast<std::size_t>(at)].firstChild = next;
        nodes_.emplace_back();
        at = next;
      }
      nodes_[static_cast<std::size_t>(at)].endings = 1;
      if (words[r.lo] & 1) {
        nodes_[static_cast<std::size_t>(at)].children |= kListWordBit;
        graded_end(at, static_cast<uint8_t>(w[1]));
      }
      continue;
    }
    std::array<uint32_t, kSymbols + 1> counts;
    uint32_t mask = 0;
    bool listWordEnds = false;
    slots.resize(r.hi - r.lo);
    for (std::size_t i = r.lo; i < r.hi; ++i) {
      const char c = chars[(words[i] >> 1) + r.depth];
      const auto k = static_cast<uint8_t>(c ? SymbolOf(c) + 1 : 0);
      slots[i - r.lo] = k;
      if (!(mask & (1u << k))) counts[k] = 0;
      ++counts[k];
      mask |= 1u << k;
      if (k == 0 && (words[i] & 1)) {
        listWordEnds = true;
        graded_end(r.node, static_cast<uint8_t>(chars[(words[i] >> 1) + r.depth + 1]));
      }
    }
    Node& node = nodes_[static_cast<std::size_t>(r.node)];
    if (mask & 1u) node.endings = 1;
    if (listWordEnds) node.children |= kListWordBit;
    const uint32_t symbols = mask >> 1;
    node.children |= symbols;
    const auto firstChild = static_cast<int32_t>(nodes_.size());
    node.firstChild = firstChild;
    if (symbols == 0) continue;
    if (mask == (symbols & -symbols) << 1) {
      // All go on with the same character: one child, the same range.
      nodes_.emplace_back();  // `node` is stale now
      pending.push_back({firstChild, r.lo, r.hi, r.depth + 1, r.list});
      continue;
    }

    std::array<std::size_t, kSymbols + 1> next;
    std::size_t at = r.lo + ((mask & 1u) ? counts[0] : 0);
    int32_t child = firstChild;
    for (uint32_t rest = symbols; rest; rest &= rest - 1) {
      const auto k = static_cast<std::size_t>(__builtin_ctz(rest) + 1);
      pending.push_back({child++, at, at + counts[k], r.depth + 1, 1 - r.list});
      next[k] = at;
      at += counts[k];
    }
    std::vector<uint32_t>& dealt = lists[static_cast<std::size_t>(1 - r.list)];
    for (std::size_t i = r.lo; i < r.hi; ++i)
      if (slots[i - r.lo]) dealt[next[slots[i - r.lo]]++] = words[i];
    nodes_.resize(nodes_.size() + static_cast<std::size_t>(child - firstChild));  // `node` is stale now
  }
  for (const Node& n : nodes_) listWordCount_ += (n.children & kListWordBit) != 0;
  if (graded) {
    grades_.assign(nodes_.size(), 0);
    for (const auto& [node, grade] : ends) {
      uint8_t& known = grades_[static_cast<std::size_t>(node)];
      if (known == 0 || grade < known) known = grade;
    }
  }

  for (std::size_t n = nodes_.size(); n-- > 0;) {
    Node& node = nodes_[n];
    const int count = BitsIn(node.children & ~kListWordBit);
    for (int k = 0; k < count; ++k) {
      const uint32_t below = nodes_[static_cast<std::size_t>(node.firstChild + k)].endings;
      // One level down: bit k becomes bit k + 1, and 30 or more become 31.
      node.endings |= (below << 1) | ((below >> (kLongest - 1)) ? 1u << kLongest : 0u);
    }
  }
  NoteCommonestBelow();
}

void WordTrie::NoteCommonestBelow() {
  commonestBelow_.assign(nodes_.size(), 0);
  // Children come after their parent, so each node's are done before it.
  for (std::size_t n = nodes_.size(); n-- > 0;) {
    const Node& node = nodes_[n];
    int commonest = EndsListWord(static_cast<int>(n)) ? WordGrade(static_cast<int>(n)) : 256;
    const int count = BitsIn(node.children & ~kListWordBit);
    for (int k = 0; k < count; ++k) {
      const uint8_t below = commonestBelow_[static_cast<std::size_t>(node.firstChild + k)];
      if (below != 0) commonest = std::min<int>(commonest, below);
    }
    commonestBelow_[n] = commonest == 256 ? 0 : static_cast<uint8_t>(commonest);
  }
}

void WordTrie::GradeListWords(std::string_view listText, ListEntries entries, int grade) {
  if (grades_.empty()) grades_.assign(nodes_.size(), 0);
  const auto g = static_cast<uint8_t>(std::clamp(grade, 1, 255));
  ForEachListWord(listText, entries, [this, g](std::string_view w) {
    int node = 0;
    for (char c : w) {
      node = Child(node, Upper(c));
      if (node == kNoNode) return;
    }
    uint8_t& known = grades_[static_cast<std::size_t>(node)];
    if (known == 0 && EndsListWord(node)) known = g;
  });
  NoteCommonestBelow();
}

std::size_t WordTrie::GradedWordCount(int grade) const {
  std::size_t count = 0;
  for (std::size_t n = 0; n < grades_.size(); ++n) count += grades_[n] != 0 && grades_[n] <= grade;
  return count;
}

int WordTrie::Find(const std::string& word) const {
  int node = 0;
  for (char c : word) {
    node = Child(node, c);
    if (node == kNoNode) return kNoNode;
  }
  return node;
}

}  // namespace oq::compose
