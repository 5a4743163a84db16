// The words a reading of a grid may use: how a token of a grid row or a line
// of a word list becomes the words to look up, and the trie the reading search
// (reading_search.h) walks square by square to cut off prefixes that no word
// starts with. Loading a list from disk is the commands' (make_words.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compose/word_filter.h"

namespace oq::compose {

// Punctuation that may stand around a word and is not part of it. A hyphen
// also splits a token into words; an apostrophe inside a word stays ("DON'T").
bool IsWordPunctuation(char c);

// The words of a token, in upper case: the token is cut at each hyphen, and
// each part loses the punctuation at its ends; parts left empty are dropped.
// "WELL-DONE." gives WELL and DONE, "DON'T" gives DON'T, "--" gives nothing.
// Empty when the token holds a character no grid square can hold (anything
// but A-Z, a-z and the punctuation), since such a word can never be read.
std::vector<std::string> WordsOfToken(const std::string& token);

// The words of a word list's text: one entry a line, any case, blanks around
// it ignored, lines starting with '#' skipped, each line taken as a token; a
// byte-order mark in front is skipped. `entries` may leave out names and the
// like (word_filter.h).
std::vector<std::string> ParseWordList(const std::string& text, ListEntries entries = ListEntries::kAll);

// A trie over words of upper-case letters and inner punctuation. Nodes are
// numbers, the root 0; a node's children are stored side by side and found
// through a bit mask, which keeps the whole Debian list in a few megabytes.
//
// Two kinds of word go in: list words, and extra words (a quotation's own)
// whose paths exist but which end no word until a search names them as its
// own (reading_search.h), so that one acrostic's names never count for
// another's.
class WordTrie {
 public:
  static constexpr int kNoNode = -1;

  WordTrie();  // empty: the root alone
  // The words as WordsOfToken gives them; duplicates and order do not matter.
  WordTrie(std::vector<std::string> listWords, const std::vector<std::string>& extraWords);
  // The list words straight from a list's text, as ParseWordList would give
  // them but without a string for each. A graded list's text comes in parts
  // of one grade each, commonest first (see GradeListWords): part k ends at
  // byte parts[k].end of the text.
  struct GradedPart {
    std::size_t end;
    int grade;
  };
  WordTrie(std::string_view listText, ListEntries entries, const std::vector<std::string>& extraWords,
           const std::vector<GradedPart>& parts = {});

  int Child(int node, char c) const {
    const int symbol = SymbolOf(c);
    if (symbol < 0) return kNoNode;
    const uint32_t bit = 1u << symbol;
    const Node& n = nodes_[static_cast<std::size_t>(node)];
    if (!(n.children & bit)) return kNoNode;
    return n.firstChild + BitsIn(n.children & (bit - 1));
  }
  // Whether a list word ends at the node.
  bool EndsListWord(int node) const { return nodes_[static_cast<std::size_t>(node)].children & kListWordBit; }
  // Whether some word (list or extra) ends exactly `more` characters below
  // the node; always true from 31 on, where the lengths are not told apart.
  bool HasWordEndingIn(int node, int more) const {
    if (more >= kLongest) return true;
    return (nodes_[static_cast<std::size_t>(node)].endings >> more) & 1u;
  }
  // The node where `word` ends, or kNoNode when it is no path of the trie.
  int Find(const std::string& word) const;

  // How common list words are: a graded list (one whose words come in
  // files by commonness) names each file's grade, smaller for commoner
  // words, and a word takes the grade of the first file that holds it. The
  // words of the text that are list words of the trie get `grade` unless
  // they have a grade already; give the files commonest first.
  void GradeListWords(std::string_view listText, ListEntries entries, int grade);
  // The grade of the list word that ends at the node; 0 for none.
  int GradeOf(int node) const {
    return grades_.empty() ? 0 : grades_[static_cast<std::size_t>(node)];
  }

  // The list words of a grade from 1 up to `grade`.
  std::size_t GradedWordCount(int grade) const;

  // The list words up to a grade, as a trie of their own would hold them:
  // whether one ends at the node, and whether one ends at or below it, so
  // that a walk can leave the rest of the trie (extra words, rarer words)
  // as if it were not there. `grade` 0 takes every list word; on a list
  // that is not graded every list word is of grade 1, and on a graded one a
  // word without a grade counts as rarer than all.
  bool EndsListWordUpTo(int node, int grade) const {
    return EndsListWord(node) && (grade == 0 || WordGrade(node) <= grade);
  }
  bool LeadsToListWordUpTo(int node, int grade) const {
    const uint8_t commonest = commonestBelow_[static_cast<std::size_t>(node)];
    return commonest != 0 && (grade == 0 || commonest <= grade);
  }

  std::size_t ListWordCount() const { return listWordCount_; }
  std::size_t NodeCount() const { return nodes_.size(); }

 private:
  // Bit k of `endings`: a word ends k characters below; bit 31: 31 or more.
  static constexpr int kLongest = 31;
  static constexpr int kSymbols = 30;
  // Above the 30 symbols' bits of `children`.
  static constexpr uint32_t kListWordBit = 1u << 30;
  struct Node {
    uint32_t children = 0;  // bit per symbol, and kListWordBit
    int32_t firstChild = 0;
    uint32_t endings = 0;
  };
  // ! ' . ? A..Z as 0..29: the byte order, so sorted words are sorted paths;
  // -1 for every other character. A table, as the search asks it at every
  // square and a list's loading at every character.
  static constexpr std::array<int8_t, 256> kSymbolOf = [] {
    std::array<int8_t, 256> symbols{};
    for (int8_t& s : symbols) s = -1;
    symbols['!'] = 0;
    symbols['\''] = 1;
    symbols['.'] = 2;
    symbols['?'] = 3;
    for (int c = 'A'; c <= 'Z'; ++c) symbols[static_cast<std::size_t>(c)] = static_cast<int8_t>(c - 'A' + 4);
    return symbols;
  }();
  static int SymbolOf(char c) { return kSymbolOf[static_cast<unsigned char>(c)]; }
  // The bits set, without counting on a popcount instruction, which not
  // every x86-64 has and a library call would stand in for.
  static int BitsIn(uint32_t x) {
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    return static_cast<int>((((x + (x >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
  }

  struct Words;
  void Build(Words words, bool graded);
  // A list word's grade for EndsListWordUpTo, from 1 to 255.
  int WordGrade(int node) const {
    if (grades_.empty()) return 1;
    const uint8_t g = grades_[static_cast<std::size_t>(node)];
    return g ? g : 255;
  }
  void NoteCommonestBelow();

  std::vector<Node> nodes_;
  std::vector<uint8_t> grades_;  // per node; empty until a list is graded
  // Per node: the smallest WordGrade of the list words at or below it; 0
  // for none.
  std::vector<uint8_t> commonestBelow_;
  std::size_t listWordCount_ = 0;
};

}  // namespace oq::compose
