// Word normalisation and the trie's construction. The trie is built once from
// the sorted words, each node's children allocated together so that a bit
// mask and a count find any of them; the lengths of the words below a node are
// gathered afterwards, children before parents.
#include "compose/word_list.h"

#include <algorithm>
#include <utility>

namespace oq::compose {

namespace {

bool IsTokenCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || IsWordPunctuation(c);
}

bool IsLineBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

bool IsWordPunctuation(char c) { return c == '.' || c == '!' || c == '?' || c == '\'' || c == '-'; }

std::vector<std::string> WordsOfToken(const std::string& token) {
  std::vector<std::string> words;
  for (char c : token)
    if (!IsTokenCharacter(c)) return words;
  std::size_t begin = 0;
  while (begin <= token.size()) {
    std::size_t end = token.find('-', begin);
    if (end == std::string::npos) end = token.size();
    std::size_t first = begin, last = end;
    while (first < last && IsWordPunctuation(token[first])) ++first;
    while (last > first && IsWordPunctuation(token[last - 1])) --last;
    if (first < last) {
      std::string word = token.substr(first, last - first);
      for (char& c : word)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      words.push_back(std::move(word));
    }
    begin = end + 1;
  }
  return words;
}

std::vector<std::string> ParseWordList(const std::string& text) {
  std::vector<std::string> words;
  // A list saved as "UTF-8 with BOM" would otherwise lose its first word.
  std::size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (pos < text.size()) {
    std::size_t eol = text.find('\n', pos);
    if (eol == std::string::npos) eol = text.size();
    std::size_t first = pos, last = eol;
    pos = eol + 1;
    while (first < last && IsLineBlank(text[first])) ++first;
    while (last > first && IsLineBlank(text[last - 1])) --last;
    if (first == last || text[first] == '#') continue;
    for (std::string& w : WordsOfToken(text.substr(first, last - first))) words.push_back(std::move(w));
  }
  return words;
}

WordTrie::WordTrie() : nodes_(1) {}

WordTrie::WordTrie(std::vector<std::string> listWords, const std::vector<std::string>& extraWords) : nodes_(1) {
  // Each word once, marked a list word when any copy of it came from the list.
  std::vector<std::pair<std::string, bool>> words;
  words.reserve(listWords.size() + extraWords.size());
  auto usable = [](const std::string& w) {
    return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return SymbolOf(c) >= 0; });
  };
  for (std::string& w : listWords)
    if (usable(w)) words.emplace_back(std::move(w), true);
  for (const std::string& w : extraWords)
    if (usable(w)) words.emplace_back(w, false);
  std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second > b.second;
  });
  words.erase(std::unique(words.begin(), words.end(),
                          [](const auto& a, const auto& b) { return a.first == b.first; }),
              words.end());
  for (const auto& w : words) listWordCount_ += w.second;

  // words[lo, hi) share their first `depth` characters, the path to `node`.
  struct Range {
    int32_t node;
    std::size_t lo, hi, depth;
  };
  std::vector<Range> pending{{0, 0, words.size(), 0}};
  std::vector<Range> children;
  while (!pending.empty()) {
    Range r = pending.back();
    pending.pop_back();
    std::size_t i = r.lo;
    if (i < r.hi && words[i].first.size() == r.depth) {
      nodes_[static_cast<std::size_t>(r.node)].endings = 1;
      if (words[i].second) nodes_[static_cast<std::size_t>(r.node)].children |= kListWordBit;
      ++i;
    }
    children.clear();
    uint32_t mask = 0;
    const auto first = static_cast<int32_t>(nodes_.size());
    while (i < r.hi) {
      const char c = words[i].first[r.depth];
      std::size_t j = i;
      while (j < r.hi && words[j].first[r.depth] == c) ++j;
      mask |= 1u << SymbolOf(c);
      children.push_back({first + static_cast<int32_t>(children.size()), i, j, r.depth + 1});
      i = j;
    }
    nodes_[static_cast<std::size_t>(r.node)].children |= mask;
    nodes_[static_cast<std::size_t>(r.node)].firstChild = first;
    nodes_.resize(nodes_.size() + children.size());
    pending.insert(pending.end(), children.begin(), children.end());
  }

  for (std::size_t n = nodes_.size(); n-- > 0;) {
    Node& node = nodes_[n];
    const int count = __builtin_popcount(node.children & ~kListWordBit);
    for (int k = 0; k < count; ++k) {
      const uint32_t below = nodes_[static_cast<std::size_t>(node.firstChild + k)].endings;
      // One level down: bit k becomes bit k + 1, and 30 or more become 31.
      node.endings |= (below << 1) | ((below >> (kLongest - 1)) ? 1u << kLongest : 0u);
    }
  }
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
