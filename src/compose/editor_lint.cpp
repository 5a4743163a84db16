// The warnings' texts and tests. A sentence's words are compared with the
// phrase's by stem, leaving out the little words every sentence has; a
// phrase that a puzzle file keeps without spaces is searched for the
// sentence's longer stems instead.
#include "compose/editor_lint.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string_view>

namespace oq::compose {

namespace {

constexpr std::array<std::string_view, 46> kLittleWords = {
    "a",    "after", "an",    "and",  "are",   "as",   "at",  "be",  "before", "by",  "for",  "from",  "he",
    "her",  "his",   "how",  "in",    "is",   "it",  "its",   "of",  "on",   "one",   "or",
    "she",  "so",    "that", "the",   "them", "there", "these", "they", "this", "those", "to",
    "was",  "were",  "what", "when",  "where", "which", "who",  "whom", "whose", "with", "why"};

bool IsLittle(const std::string& word) {
  return word.size() < 3 || std::find(kLittleWords.begin(), kLittleWords.end(), word) != kLittleWords.end();
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Letters and apostrophes, in lower case.
std::vector<std::string> WordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text + " ") {
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '\'') {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A sentence without the differences that do not show: case, blanks, the
// full stop.
std::string SentenceKey(const std::string& sentence) {
  std::string key;
  for (const std::string& w : WordsOf(sentence)) key += (key.empty() ? "" : " ") + w;
  return key;
}

std::string ColumnsText(int first, int count) {
  return count == 1 ? "column " + std::to_string(first + 1)
                    : "columns " + std::to_string(first + 1) + "-" + std::to_string(first + count);
}

// "3, 5-7, 12", from 1.
std::string ListText(const std::vector<int>& columns) {
  std::string text;
  for (std::size_t i = 0; i < columns.size();) {
    std::size_t j = i;
    while (j + 1 < columns.size() && columns[j + 1] == columns[j] + 1) ++j;
    text += (text.empty() ? "" : ", ") + std::to_string(columns[i] + 1);
    if (j > i) text += "-" + std::to_string(columns[j] + 1);
    i = j + 1;
  }
  return text;
}

// The phrase's word that says again what a word of the sentence says, and
// that sentence word; empty when there is none.
std::pair<std::string, std::string> RepeatedWord(const LintEntry& entry) {
  const std::vector<std::string> sentence = WordsOf(entry.sentence);
  if (entry.phraseSpaced) {
    for (const std::string& p : WordsOf(entry.phrase)) {
      if (IsLittle(p)) continue;
      for (const std::string& s : sentence)
        if (!IsLittle(s) && WordStem(p) == WordStem(s)) return {p, s};
    }
    return {};
  }
  // Without spaces only a longer stem is told apart from a piece of a name.
  const std::string letters = Lower(entry.phrase);
  for (const std::string& s : sentence) {
    if (IsLittle(s)) continue;
    const std::string stem = WordStem(s);
    if (stem.size() >= 4 && letters.find(stem) != std::string::npos) return {stem, s};
  }
  return {};
}

}  // namespace

std::string WordStem(const std::string& word) {
  std::string w = Lower(word);
  if (EndsWith(w, "'s")) w.resize(w.size() - 2);
  if (EndsWith(w, "ing") && w.size() >= 6) {
    w.resize(w.size() - 3);
  } else if (EndsWith(w, "ed") && w.size() >= 5) {
    w.resize(w.size() - 2);
  } else if (EndsWith(w, "ches") || EndsWith(w, "shes") || EndsWith(w, "sses") || EndsWith(w, "xes")) {
    w.resize(w.size() - 2);
  } else if (EndsWith(w, "s") && w.size() >= 4 && !EndsWith(w, "ss")) {
    w.resize(w.size() - 1);
  }
  static const std::map<std::string, std::string, std::less<>> kSameSense = {
      {"open", "begin"}, {"start", "begin"}, {"began", "begin"}, {"begun", "begin"}, {"beginn", "begin"}};
  const auto same = kSameSense.find(w);
  return same == kSameSense.end() ? w : same->second;
}

std::vector<LintWarning> LintAcrostics(const std::vector<LintEntry>& entries) {
  std::vector<LintWarning> warnings;
  std::map<std::string, int> firstWithSentence;
  for (const LintEntry& e : entries) {
    auto warn = [&](LintKind kind, std::string problem, std::string advice) {
      warnings.push_back({e.number, kind, std::move(problem), std::move(advice)});
    };
    const GridShape& shape = e.shape;
    if (shape.longestBlankRun >= kLongBlankRun)
      warn(LintKind::kLongBlankRun,
           "a run of " + std::to_string(shape.longestBlankRun) + " blank squares in row " +
               std::to_string(shape.runRow + 1) + ", " + ColumnsText(shape.runColumn, shape.longestBlankRun),
           "it shows where the rows break; reword so that the rows come out even");
    const int thin = static_cast<int>(shape.thinColumns.size());
    if (thin >= kManyThinColumns)
      warn(LintKind::kThinColumns,
           std::to_string(thin) + " columns with at most one letter: " + ListText(shape.thinColumns),
           "their pools are mostly phrase letters; reword so that the rows fill evenly");

    const std::string key = SentenceKey(e.sentence);
    if (!key.empty()) {
      const auto [first, isNew] = firstWithSentence.emplace(key, e.number);
      if (!isNew)
        warn(LintKind::kRepeatedSentence,
             "acrostic " + std::to_string(first->second) + "'s sentence again: \"" + e.sentence + "\"",
             "used again, it tells the phrase before the grid is begun; give each its own");
    }

    const std::vector<std::string> phraseWords = WordsOf(e.phrase);
    if (e.phraseSpaced && !phraseWords.empty() && phraseWords.front() == "by")
      warn(LintKind::kPhraseStartsWithBy, "the hidden phrase \"" + e.phrase + "\" begins with \"by\"",
           "it leans on the sentence for its sense; name the author or work by itself");
    const auto [said, sentenceWord] = RepeatedWord(e);
    if (!said.empty())
      warn(LintKind::kPhraseRepeatsSentence,
           "the phrase's \"" + said + "\" says again the sentence's \"" + sentenceWord + "\"",
           "the sentence says it already; let the phrase give only what is to be found");

    // The phrase has a letter for each blank square.
    const int letters = shape.blankSquares;
    const int poolLetters = shape.rows * shape.columns;
    if (letters > 0 && letters * kPhraseShareOfPools >= poolLetters)
      warn(LintKind::kPhraseFillsPools,
           "the hidden phrase is " + std::to_string(letters) + " of the " + std::to_string(poolLetters) +
               " pool letters",
           "once it is guessed the pools give the quotation away; fill the rows more");
  }
  std::stable_sort(warnings.begin(), warnings.end(),
                   [](const LintWarning& a, const LintWarning& b) { return a.acrostic < b.acrostic; });
  return warnings;
}

}  // namespace oq::compose
