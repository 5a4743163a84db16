// The editor's warnings: each on a small input that has it and one just
// short of it, a file's sentence used twice, a puzzle file's phrase without
// spaces, and the stems the repeat warning compares.
#include "compose/editor_lint.h"

#include <gtest/gtest.h>

namespace oq::compose {
namespace {

// A view of `rows` of blank (#) and letter (.) squares, its pools not looked at.
GridShape Shape(const std::vector<std::string>& rows) {
  return ShapeOf(PuzzleView{rows, std::vector<std::string>(rows[0].size(), "ABC")});
}

LintEntry Entry(int number, const std::vector<std::string>& rows, const std::string& phrase,
                const std::string& sentence) {
  LintEntry e;
  e.number = number;
  e.shape = Shape(rows);
  e.phrase = phrase;
  e.sentence = sentence;
  return e;
}

std::vector<LintKind> Kinds(const std::vector<LintWarning>& warnings) {
  std::vector<LintKind> kinds;
  for (const LintWarning& w : warnings) kinds.push_back(w.kind);
  return kinds;
}

// Twelve columns, every one with two letters or more, one blank square.
const std::vector<std::string> kFull = {"............", "..........#.", "............"};

TEST(EditorLint, EachWarningOnAnAcrosticThatHasIt) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::string phrase, sentence;
    std::vector<LintKind> kinds;
  } cases[] = {
      {"nothing to say", kFull, "x", "name the poet.", {}},
      {"a run of 8", {"#########...", "........#...", "............"}, "xxxxxxxxx", "tell who.",
       {LintKind::kLongBlankRun}},
      {"a run of 7", {"#######.....", ".....#......", "............"}, "xxxxxxxx", "tell who.", {}},
      {"four thin columns",
       {"####........", "####........", "............"},
       "xxxxxxxx", "tell who.", {LintKind::kThinColumns}},
      {"three thin columns", {"###.........", "###.........", "............"}, "xxxxxx", "tell who.", {}},
      {"by", kFull, "by Wordsworth", "name the poet who wrote it.", {LintKind::kPhraseStartsWithBy}},
      {"by inside", kFull, "Huck Finn by Mark Twain", "name the author.", {}},
      {"opens after starts", kFull, "Wuthering Heights opens", "name the novel that starts this way.",
       {LintKind::kPhraseRepeatsSentence}},
      {"a word again", kFull, "a saying of England", "tell where this saying comes from.",
       {LintKind::kPhraseRepeatsSentence}},
      {"little words do not count", kFull, "in the Bible", "tell where in the book it is.", {}},
      {"a third of the pools",
       {"#.#.#.#.#.#.", ".#.#.#.#.#.#", "............"},
       "xxxxxxxxxxxx", "tell who.", {LintKind::kPhraseFillsPools}},
  };
  for (const Case& c : cases) {
    const std::vector<LintWarning> warnings = LintAcrostics({Entry(3, c.rows, c.phrase, c.sentence)});
    EXPECT_EQ(Kinds(warnings), c.kinds) << c.what;
    for (const LintWarning& w : warnings) {
      EXPECT_EQ(w.acrostic, 3) << c.what;
      EXPECT_FALSE(w.problem.empty() || w.advice.empty()) << c.what;
      EXPECT_EQ(w.problem.find('\n'), std::string::npos) << c.what;
    }
  }
}

TEST(EditorLint, TellsWhereARunAndTheThinColumnsAre) {
  const std::vector<LintWarning> warnings = LintAcrostics(
      {Entry(1, {"....#########", "#########....", "............."}, std::string(18, 'x'), "tell who.")});
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_EQ(warnings[0].problem, "a run of 9 blank squares in row 1, columns 5-13");
  EXPECT_EQ(warnings[1].problem, "5 columns with at most one letter: 5-9");
  EXPECT_EQ(warnings[2].problem, "the hidden phrase is 18 of the 39 pool letters");
}

TEST(EditorLint, ASentenceUsedAgainIsToldAtEachLaterUse) {
  const std::vector<LintWarning> warnings =
      LintAcrostics({Entry(1, kFull, "x", "name the kind of saying this is."),
                     Entry(2, kFull, "x", "tell where it comes from."),
                     Entry(3, kFull, "x", "Name the kind of  saying this is"),
                     Entry(4, kFull, "x", "name the kind of saying this is.")});
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].acrostic, 3);
  EXPECT_EQ(warnings[1].acrostic, 4);
  EXPECT_EQ(warnings[1].problem, "acrostic 1's sentence again: \"name the kind of saying this is.\"");
}

TEST(EditorLint, APhraseWithoutSpacesIsSearchedForTheSentencesWords) {
  LintEntry e = Entry(1, kFull, "WUTHERINGHEIGHTSOPENS", "name the novel that starts this way.");
  e.phraseSpaced = false;
  EXPECT_EQ(Kinds(LintAcrostics({e})), (std::vector<LintKind>{}));  // "begin" is not in it
  e.phrase = "BYWORDSWORTH";
  e.sentence = "name the poet who wrote it.";
  EXPECT_EQ(Kinds(LintAcrostics({e})), (std::vector<LintKind>{}));  // nor is "by" told from BYRON
  e.phrase = "PROVERBSINTHEBIBLE";
  e.sentence = "name the book of proverbs.";
  EXPECT_EQ(Kinds(LintAcrostics({e})), (std::vector<LintKind>{LintKind::kPhraseRepeatsSentence}));
}

TEST(EditorLint, StemsOfTheRepeatWarning) {
  const std::pair<const char*, const char*> cases[] = {
      {"Opens", "begin"},   {"starts", "begin"}, {"opening", "begin"}, {"began", "begin"},
      {"beginning", "begin"}, {"saying", "say"},  {"says", "say"},     {"laws", "law"},
      {"Newton's", "newton"}, {"wishes", "wish"}, {"horses", "horse"}, {"glass", "glass"},
      {"started", "begin"}, {"is", "is"},
  };
  for (const auto& [word, stem] : cases) EXPECT_EQ(WordStem(word), stem) << word;
}

}  // namespace
}  // namespace oq::compose
