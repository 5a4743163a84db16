// Word lists and the trie: which words a token or a list line stands for,
// list words against a quotation's extra words, and the word lengths below a
// node that the reading search prunes with.
#include "compose/word_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace oq::compose {
namespace {

using Words = std::vector<std::string>;

TEST(WordsOfToken, PunctuationHyphensAndApostrophes) {
  const struct {
    const char* token;
    Words words;
  } cases[] = {
      {"HAND", {"HAND"}},
      {"bush.", {"BUSH"}},
      {"DON'T", {"DON'T"}},
      {"'TIS", {"TIS"}},
      {"?!'.", {}},
      {"WELL-DONE.", {"WELL", "DONE"}},
      {"-WELL--DONE-", {"WELL", "DONE"}},
      {"ROCK'N'ROLL!", {"ROCK'N'ROLL"}},
      {"U.S.A.", {"U.S.A"}},
      {"WELL.-'DONE", {"WELL", "DONE"}},
      {"caf\xC3\xA9", {}},  // no grid square holds it
      {"TWO WORDS", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(WordsOfToken(c.token), c.words) << c.token;
}

TEST(WordList, LinesCommentsCaseAndHyphenatedEntries) {
  const std::string text =
      "\xEF\xBB\xBF" "apple\r\n"
      "# a comment\n"
      "  Zebra \t\n"
      "\n"
      "o'clock\n"
      "well-known\n"
      "#not a word\n"
      "na\xC3\xAFve\n"
      "...\n"
      "last";  // no newline at the end
  EXPECT_EQ(ParseWordList(text), (Words{"APPLE", "ZEBRA", "O'CLOCK", "WELL", "KNOWN", "LAST"}));
}

TEST(WordList, PlainWordsLeaveOutNamesPossessivesAbbreviationsAndStrayLetters) {
  const struct {
    const char* entry;
    Words plain;  // what kPlainWords keeps; kAll keeps WordsOfToken's words
  } cases[] = {
      {"hand", {"HAND"}},
      {"Mona", {}},            // a name
      {"eBay", {}},            // a capital inside
      {"NASA", {}},
      {"dog's", {}},           // a possessive
      {"Mona's", {}},
      {"it's", {"IT'S"}},      // a contraction, not a possessive
      {"let's", {"LET'S"}},
      {"don't", {"DON'T"}},
      {"etc.", {}},            // an abbreviation
      {"e.g", {}},
      {"4th", {}},             // a digit
      {"x", {}},               // a stray letter
      {"a", {"A"}},
      {"O", {"O"}},
      {"I", {"I"}},            // the pronoun, always a capital
      {"I've", {"I'VE"}},
      {"x-ray", {"RAY"}},      // the X of it is a stray letter
      {"well-known", {"WELL", "KNOWN"}},
      {"Jean-Paul", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseWordList(c.entry, ListEntries::kPlainWords), c.plain) << c.entry;
    EXPECT_EQ(ParseWordList(c.entry, ListEntries::kAll), WordsOfToken(c.entry)) << c.entry;
  }
}

TEST(WordTrie, BuiltFromAListsTextAsFromItsWords) {
  const std::string text = "hand\nHand\nhandle\nMona\nx\nwell-known\nit's\n# hands\ndon't\n";
  const Words extra = {"MONA", "HANDS", "Q"};
  for (ListEntries entries : {ListEntries::kAll, ListEntries::kPlainWords}) {
    const WordTrie fromText(text, entries, extra);
    const WordTrie fromWords(ParseWordList(text, entries), extra);
    EXPECT_EQ(fromText.ListWordCount(), fromWords.ListWordCount());
    EXPECT_EQ(fromText.NodeCount(), fromWords.NodeCount());
    for (const std::string w : {"HAND", "HANDLE", "HANDS", "MONA", "X", "WELL", "KNOWN", "IT'S", "DON'T", "Q", "H"}) {
      const int a = fromText.Find(w), b = fromWords.Find(w);
      ASSERT_EQ(a == WordTrie::kNoNode, b == WordTrie::kNoNode) << w;
      if (a != WordTrie::kNoNode) {
        EXPECT_EQ(fromText.EndsListWord(a), fromWords.EndsListWord(b)) << w;
      }
    }
  }
  EXPECT_EQ(WordTrie(text, ListEntries::kPlainWords, {}).ListWordCount(), 6u);  // HAND HANDLE WELL KNOWN IT'S DON'T
  EXPECT_EQ(WordTrie(text, ListEntries::kAll, {}).ListWordCount(), 8u);         // and MONA, X
}

TEST(WordTrie, ListWordsExtraWordsAndPrefixes) {
  const WordTrie trie({"CAT", "CATALOG", "CAT", "DON'T"}, {"CATS", "CAT", "ZED"});
  EXPECT_EQ(trie.ListWordCount(), 3u);

  const int cat = trie.Find("CAT");
  ASSERT_NE(cat, WordTrie::kNoNode);
  EXPECT_TRUE(trie.EndsListWord(cat));  // a list word stays one when a quotation has it too
  EXPECT_FALSE(trie.EndsListWord(trie.Find("CA")));
  EXPECT_FALSE(trie.EndsListWord(trie.Find("CATS")));  // an extra word only
  EXPECT_FALSE(trie.EndsListWord(trie.Find("ZED")));
  EXPECT_TRUE(trie.EndsListWord(trie.Find("DON'T")));
  EXPECT_EQ(trie.Find("DONT"), WordTrie::kNoNode);
  EXPECT_EQ(trie.Find("COT"), WordTrie::kNoNode);
  EXPECT_EQ(trie.Child(0, 'c'), WordTrie::kNoNode);  // words are upper case
  EXPECT_EQ(trie.Child(0, '-'), WordTrie::kNoNode);  // a hyphen is between words
  EXPECT_EQ(trie.Child(cat, 'S'), trie.Find("CATS"));

  // Words end 0 (CAT), 1 (CATS) and 4 (CATALOG) characters below CAT.
  for (int more = 0; more < 8; ++more)
    EXPECT_EQ(trie.HasWordEndingIn(cat, more), more == 0 || more == 1 || more == 4) << more;
  EXPECT_TRUE(trie.HasWordEndingIn(0, 3));
  EXPECT_FALSE(trie.HasWordEndingIn(0, 2));
}

TEST(WordTrie, LongWordsAndTheEmptyTrie) {
  const std::string thirty(30, 'A'), forty(40, 'B');
  const WordTrie trie({thirty, forty}, {});
  EXPECT_TRUE(trie.HasWordEndingIn(0, 30));
  EXPECT_FALSE(trie.HasWordEndingIn(0, 29));
  // From 31 characters on, lengths are not told apart: never pruned there.
  EXPECT_TRUE(trie.HasWordEndingIn(0, 40));
  EXPECT_TRUE(trie.HasWordEndingIn(0, 35));
  EXPECT_TRUE(trie.EndsListWord(trie.Find(forty)));
  EXPECT_EQ(trie.HasWordEndingIn(trie.Find(std::string(10, 'B')), 30), true);

  const WordTrie empty;
  EXPECT_EQ(empty.NodeCount(), 1u);
  EXPECT_EQ(empty.Child(0, 'A'), WordTrie::kNoNode);
  EXPECT_FALSE(empty.EndsListWord(0));
  EXPECT_FALSE(empty.HasWordEndingIn(0, 1));
}

TEST(WordTrie, GradesOfAListInPartsByCommonness) {
  // Parts of grade 10, 35 and 60; "tie" in two of them takes the commoner.
  const std::string text = "tie\ncs\n" "as\nti\ntie\n" "tho\n";
  const std::vector<WordTrie::GradedPart> parts = {{7, 10}, {17, 35}, {21, 60}};
  const WordTrie built(text, ListEntries::kGradedWords, {"TIDE"}, parts);
  WordTrie graded(text, ListEntries::kGradedWords, {"TIDE"});
  graded.GradeListWords(text.substr(0, 7), ListEntries::kGradedWords, 10);
  graded.GradeListWords(text.substr(7, 10), ListEntries::kGradedWords, 35);
  graded.GradeListWords(text.substr(17), ListEntries::kGradedWords, 60);
  const struct {
    const char* word;
    int grade;
  } cases[] = {{"TIE", 10}, {"AS", 35}, {"TI", 35}, {"THO", 60}, {"TIDE", 0}, {"T", 0}};
  for (const WordTrie* trie : {&built, static_cast<const WordTrie*>(&graded)}) {
    for (const auto& c : cases) {
      const int node = trie->Find(c.word);
      ASSERT_NE(node, WordTrie::kNoNode) << c.word;
      EXPECT_EQ(trie->GradeOf(node), c.grade) << c.word;
    }
    EXPECT_EQ(trie->Find("CS"), WordTrie::kNoNode) << "a letter's plural";
    EXPECT_EQ(trie->ListWordCount(), 4u);
    EXPECT_EQ(trie->GradedWordCount(35), 3u);
    // The words up to a grade, and the paths to them: TIDE, an extra word,
    // is on none; THO is of grade 60.
    const struct {
      const char* path;
      int grade;
      bool ends, leads;
    } upTo[] = {
        {"TIE", 10, true, true},   {"AS", 10, false, false}, {"AS", 35, true, true}, {"T", 10, false, true},
        {"TH", 35, false, false},  {"THO", 60, true, true},  {"THO", 0, true, true}, {"TID", 0, false, false},
        {"TIDE", 0, false, false},
    };
    for (const auto& c : upTo) {
      const int node = trie->Find(c.path);
      ASSERT_NE(node, WordTrie::kNoNode) << c.path;
      EXPECT_EQ(trie->EndsListWordUpTo(node, c.grade), c.ends) << c.path << c.grade;
      EXPECT_EQ(trie->LeadsToListWordUpTo(node, c.grade), c.leads) << c.path << c.grade;
    }
  }
  // An ungraded list has no grades, and all its words are as common as any;
  // the plain filter keeps the plural.
  const WordTrie plain(text, ListEntries::kPlainWords, {"TIDE"});
  EXPECT_EQ(plain.GradeOf(plain.Find("TIE")), 0);
  EXPECT_NE(plain.Find("CS"), WordTrie::kNoNode);
  EXPECT_TRUE(plain.EndsListWordUpTo(plain.Find("THO"), 10));
  EXPECT_TRUE(plain.LeadsToListWordUpTo(plain.Find("TH"), 10));
  EXPECT_FALSE(plain.LeadsToListWordUpTo(plain.Find("TID"), 0));
}

}  // namespace
}  // namespace oq::compose
