// The plain-word rules. Names are told by their capital letters, which is how
// dictionary files write them; the exceptions are the few words English always
// capitalises or contracts with 's, listed here rather than guessed.
#include "compose/word_filter.h"

#include <algorithm>
#include <array>

namespace oq::compose {

namespace {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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

bool IsPossessive(std::string_view entry) {
  if (entry.size() < 3 || Lower(entry.back()) != 's' || entry[entry.size() - 2] != '\'') return false;
  const std::string_view stem = entry.substr(0, entry.size() - 2);
  return std::none_of(kContractedWithS.begin(), kContractedWithS.end(),
                      [stem](std::string_view w) { return EqualsNoCase(stem, w); });
}

}  // namespace

bool IsPlainEntry(std::string_view entry) {
  bool capital = false;
  for (char c : entry) {
    if (c == '.' || IsDigit(c)) return false;
    capital |= IsUpper(c);
  }
  if (capital && !IsCapitalWord(entry)) return false;
  return !IsPossessive(entry);
}

bool IsStrayLetter(std::string_view word) {
  if (word.size() != 1) return false;
  const char c = Lower(word[0]);
  return c != 'a' && c != 'i' && c != 'o';
}

}  // namespace oq::compose
