// The plain-word rules. Names are told by their capital letters, which is how
// dictionary files write them; the exceptions are the few words English always
// capitalises or contracts with 's, listed here rather than guessed.
#include "compose/word_filter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>

namespace oq::compose {

namespace {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

char Lower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return Lower(x) == Lower(y);
         });
}

// Words a capital does not make a name: the pronoun I, which dictionaries
// list in capitals, its contractions, and the letters that are words alone
// (a list may hold "O" and "o" both).
bool IsCapitalWord(std::string_view entry) {
  return (entry.size() == 1 && !IsStrayLetter(entry)) || entry == "I'd" || entry == "I'll" ||
         entry == "I'm" || entry == "I've";
}

// Words before an 's that stands for "is", "has" or "us", not for "of".
constexpr std::array<std::string_view, 13> kContractedWithS = {
    "he", "here", "how", "it", "let", "she", "that", "there", "what", "when", "where", "who", "why"};
constexpr std::size_t kLongestContracted = [] {
  std::size_t longest = 0;
  for (std::string_view w : kContractedWithS) longest = std::max(longest, w.size());
  return longest;
}();

bool IsPossessive(std::string_view entry) {
  if (entry.size() < 3 || Lower(entry.back()) != 's' || entry[entry.size() - 2] != '\'') return false;
  const std::string_view stem = entry.substr(0, entry.size() - 2);
  if (stem.size() > kLongestContracted) return true;
  return std::none_of(kContractedWithS.begin(), kContractedWithS.end(),
                      [stem](std::string_view w) { return EqualsNoCase(stem, w); });
}

}  // namespace

bool IsPlainEntry(std::string_view entry) {
  // A list is a hundred thousand entries: one look-up a character.
  static constexpr auto kKinds = [] {
    std::array<uint8_t, 256> kinds{};
    for (int c = 'A'; c <= 'Z'; ++c) kinds[static_cast<std::size_t>(c)] = 1;
    for (int c = '0'; c <= '9'; ++c) kinds[static_cast<std::size_t>(c)] = 2;
    kinds['.'] = 2;
    return kinds;
  }();
  uint8_t kinds = 0;
  for (char c : entry) kinds |= kKinds[static_cast<unsigned char>(c)];
  if (kinds & 2) return false;
  const bool capital = kinds & 1;
  if (capital && !IsCapitalWord(entry)) return false;
  return !IsPossessive(entry);
}

bool IsStrayLetter(std::string_view word) {
  if (word.size() != 1) return false;
  const char c = Lower(word[0]);
  return c != 'a' && c != 'i' && c != 'o';
}

bool IsLetterPlural(std::string_view word) {
  if (word.size() != 2 || Lower(word[1]) != 's' || !std::isalpha(static_cast<unsigned char>(word[0]))) return false;
  const char c = Lower(word[0]);
  return c != 'a' && c != 'i' && c != 'u';
}

}  // namespace oq::compose
