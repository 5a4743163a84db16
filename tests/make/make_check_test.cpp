// oquilane-make --check in a fresh directory per test, on input files and on
// the puzzle files a build writes: the report of one acrostic made ambiguous
// by one word, the limit on readings shown, the time limit on a clock that the
// test moves, damaged records, the word list's default, and every exit status.
#include "make/make_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "make/make_commands.h"
#include "make/make_grade.h"
#include "make/make_tool.h"
#include "puzzle/record_format.h"
#include "support/scratch_dir.h"
#include "compose/trapped_grid.h"

namespace oq::make {
namespace {

using oq::testing::Bytes;

std::string InputOf(const std::vector<std::pair<std::string, std::string>>& acrostics) {
  std::string text = "author: Jo Quill\n";
  for (const auto& [quotation, phrase] : acrostics)
    text += "\nquotation: " + quotation + "\ndescription: d\nphrase: " + phrase + "\nsentence: s\n";
  return text;
}

std::string Lower(std::string s) {
  // The cast is needed because std::tolower is undefined for negative values other than EOF, which
  // a plain char may hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// With no extra words this quotation has a single reading. An E is available in column 6, so the
// word ERE is enough to give it a second one.
const std::pair<std::string, std::string> kToErr = {"To err is human to forgive divine.", "poet alexander pope"};
// This one is ambiguous whatever the word list holds: TIME and NINE are both words of the
// quotation and can change places using the same letters. Tests use it where an acrostic has to
// come out as not unique without help.
const std::pair<std::string, std::string> kStitch = {"A stitch in time saves nine men", "proverbs"};

class MakeCheck : public oq::testing::ScratchDirTest {
 protected:
  MakeCheck() {
    surroundings_.scowlFolder = "no-such-folder";
    surroundings_.defaultWordList = "no-such-list";
    // Every look at the clock, from any worker, finds one second gone.
    auto looks = std::make_shared<std::atomic<long>>(0);
    surroundings_.seconds = [looks] { return static_cast<double>(++*looks); };
  }
  static void WriteText(const std::string& name, const std::string& text) {
    WriteBytes(name, Bytes(text.begin(), text.end()));
  }
  int Check(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return RunCheck(args, out_, err_, surroundings_);
  }
  // The input as a puzzle file, built by oquilane-make itself.
  void Build(const std::string& input, const std::string& name) {
    WriteText("build.txt", input);
    std::ostringstream out, err;
    ASSERT_EQ(RunMake({"build.txt", name}, out, err), 0) << err.str();
  }
  static std::vector<std::string> Listing() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The report without its grade lines, which the grade's own test looks
  // at (WithGrades); the rest of the report is the same with them or without.
  std::string Out() const {
    std::istringstream in(out_.str());
    std::string kept;
    for (std::string line; std::getline(in, line);)
      if (line.rfind("  grade ", 0) != 0) kept += line + "\n";
    return kept;
  }
  std::string WithGrades() const { return out_.str(); }
  std::string Err() const { return err_.str(); }

  // Open to the tests, which change the default list or the cores between runs; the streams below
  // are private and read through Out() and Err().
  CheckSurroundings surroundings_;

 private:
  std::ostringstream out_, err_;
};

TEST_F(MakeCheck, OneWordMakesAnAcrosticUniqueOnlyGivenThePhrase) {
  WriteText("in.txt", InputOf({kToErr}));
  WriteText("ere.txt", "# one word\nere\n");
  WriteText("none.txt", "# nothing\n");
  const auto before = Listing();

  EXPECT_EQ(Check({"--words", "ere.txt", "in.txt"}), kCheckAllUnique) << Err();
  EXPECT_EQ(Out(),
            "words: ere.txt (1 word)\n"
            "acrostic 1 (line 3): TO ERR IS HUMAN TO FORGIVE DIVINE.\n"
            "  unique given the hidden phrase: 1 exposed by the phrase\n"
            "  1 other reading\n"
            "  1. exposed by the phrase: ERR -> ERE\n"
            "     reads TO [ERE] IS HUMAN TO FORGIVE DIVINE.\n"
            "     row 1 column 6\n"
            "     leaves over R (not E) in column 6\n"
            "1 acrostic: 0 unique, 1 unique given the hidden phrase, 0 weak, 0 ambiguous, 0 undecided\n");
  EXPECT_EQ(Err(), "");

  EXPECT_EQ(Check({"in.txt", "--words", "none.txt"}), kCheckAllUnique) << Err();
  EXPECT_EQ(Out(),
            "words: none.txt (0 words)\n"
            "acrostic 1 (line 3): TO ERR IS HUMAN TO FORGIVE DIVINE.\n"
            "  unique\n"
            "1 acrostic: 1 unique, 0 unique given the hidden phrase, 0 weak, 0 ambiguous, 0 undecided\n");
  EXPECT_EQ(Listing(), before);  // nothing written
}

TEST_F(MakeCheck, AllowLinesSettleAnAcrostic) {
  // TIME and NINE trade places; IN may read IS only with the phrase's S.
  const std::string input = InputOf({kStitch});
  WriteText("is.txt", "is\n");
  WriteText("in.txt", input);
  EXPECT_EQ(Check({"--words", "is.txt", "in.txt"}), kCheckAmbiguous) << Err();
  EXPECT_NE(Out().find("  ambiguous: 1 ambiguous, 1 exposed by the phrase\n"), std::string::npos) << Out();
  EXPECT_NE(Out().find("  1. ambiguous, group 2: TIME / NINE -> NINE / TIME\n"
                       "     reads A STITCH IN [NINE] SAVES [TIME] MEN\n"),
            std::string::npos)
      << Out();

  WriteText("in.txt", input + "allow: nine / time\nAllow: TIME / NINE -> NINE / TIMES\n");
  EXPECT_EQ(Check({"--words", "is.txt", "in.txt"}), kCheckAllUnique) << Err();
  EXPECT_NE(Out().find("  unique given the hidden phrase: 1 exposed by the phrase, 1 allowed\n"), std::string::npos)
      << Out();
  EXPECT_NE(Out().find("  2. allowed (ambiguous), group 2: TIME / NINE -> NINE / TIME\n"), std::string::npos) << Out();
  EXPECT_NE(Out().find("  allow: TIME / NINE -> NINE / TIMES (line 8) matches no other reading; remove it\n"
                       "1 acrostic: 0 unique, 1 unique given the hidden phrase, 0 weak, 0 ambiguous, 0 undecided\n"),
            std::string::npos)
      << Out();

  // A build takes no notice of them: the same files as without.
  Build(input, "plain");
  Build(input + "allow: NINE / TIME\n", "allowed");
  EXPECT_EQ(ReadBytes("plain.OQL"), ReadBytes("allowed.OQL"));
  EXPECT_EQ(ReadBytes("plain.oqs"), ReadBytes("allowed.oqs"));

  WriteText("in.txt", input + "allow: NINE, TIME\n");
  EXPECT_EQ(Check({"--words", "is.txt", "in.txt"}), kCheckFailed);
  EXPECT_NE(Err().find("in.txt:7: allow: give the reading's words"), std::string::npos) << Err();
}

TEST_F(MakeCheck, APuzzleFileReadsAsItsInput) {
  Build(InputOf({kToErr, kStitch}), "puz");
  WriteText("ere.txt", "ere\n");
  EXPECT_EQ(Check({"--words", "ere.txt", "puz.OQL"}), kCheckAmbiguous) << Err();
  EXPECT_EQ(Out(),
            "words: ere.txt (1 word)\n"
            "acrostic 1: TO ERR IS HUMAN TO FORGIVE DIVINE.\n"
            "  unique given the hidden phrase: 1 exposed by the phrase\n"
            "  1 other reading\n"
            "  1. exposed by the phrase: ERR -> ERE\n"
            "     reads TO [ERE] IS HUMAN TO FORGIVE DIVINE.\n"
            "     row 1 column 6\n"
            "     leaves over R (not E) in column 6\n"
            "acrostic 2: A STITCH IN TIME SAVES NINE MEN\n"
            "  ambiguous: 1 ambiguous\n"
            "  1 other reading\n"
            "  1. ambiguous: TIME / NINE -> NINE / TIME\n"
            "     reads A STITCH IN [NINE] SAVES [TIME] MEN\n"
            "     row 2 columns 2, 4; row 3 columns 2, 4\n"
            "     rows 2 and 3 trade their letters in columns 2, 4 (N/T, M/N)\n"
            "     the hidden phrase plays no part: only rewording removes it\n"
            "2 acrostics: 0 unique, 1 unique given the hidden phrase, 0 weak, 1 ambiguous, 0 undecided\n");
  // The extension decides, in any case.
  std::filesystem::rename("puz.OQL", "puz.oql");
  EXPECT_EQ(Check({"--words", "ere.txt", "puz.oql"}), kCheckAmbiguous) << Err();
}

TEST_F(MakeCheck, ShowsUpToTheLimitOfChanges) {
  WriteText("in.txt", InputOf({kStitch}));
  WriteText("is.txt", "is\n");
  // Three other readings (see the reading search's tests): two changes,
  // the trade first though its squares come later.
  const std::string both =
      "  ambiguous: 1 ambiguous, 1 exposed by the phrase\n"
      "  3 other readings of 2 groups of changes that combine freely (2 x 2 = 4 ways\n"
      "  with the quotation's)\n"
      "  1. ambiguous, group 2: TIME / NINE -> NINE / TIME\n"
      "     reads A STITCH IN [NINE] SAVES [TIME] MEN\n"
      "     row 2 columns 2, 4; row 3 columns 2, 4\n"
      "     rows 2 and 3 trade their letters in columns 2, 4 (N/T, M/N)\n"
      "     the hidden phrase plays no part: only rewording removes it\n";
  EXPECT_EQ(Check({"--words", "is.txt", "in.txt"}), kCheckAmbiguous);
  EXPECT_NE(Out().find(both +
                       "  2. exposed by the phrase, group 1: IN -> IS\n"
                       "     reads A STITCH [IS] TIME SAVES NINE MEN\n"
                       "     row 1 column 11\n"
                       "     leaves over N (not S) in column 11\n"
                       "1 acrostic:"),
            std::string::npos)
      << Out();
  EXPECT_EQ(Check({"--words", "is.txt", "--limit", "1", "in.txt"}), kCheckAmbiguous);
  EXPECT_NE(Out().find(both + "  (left out by --limit: 1 exposed by the phrase)\n1 acrostic:"), std::string::npos)
      << Out();
}

TEST_F(MakeCheck, GivesUpAtTheTimeLimit) {
  std::string words;
  // In lower case, or the list's own capitals would make them names.
  for (const std::string& w : oq::testing::TrappedWords(13)) words += Lower(w) + "\n";
  WriteText("ab.txt", words);
  WriteText("in.txt", InputOf({{oq::testing::TrappedQuotation(13), "QZ"}, kToErr}));
  EXPECT_EQ(Check({"--words", "ab.txt", "in.txt"}), kCheckUndecided) << Err();
  EXPECT_NE(Out().find("acrostic 1 (line 3): BBBBBBBBBBBBBX AAAAAAAAAAAAY ABABABABABABA\n"
                       "  undecided after 10 s\n"
                       "acrostic 2 (line 8): TO ERR IS HUMAN TO FORGIVE DIVINE.\n"
                       "  unique\n"
                       "2 acrostics: 1 unique, 0 unique given the hidden phrase, 0 weak, 0 ambiguous, 1 undecided\n"),
            std::string::npos)
      << Out();

  EXPECT_EQ(Check({"--time-limit", "2.50", "--words", "ab.txt", "in.txt"}), kCheckUndecided);
  EXPECT_NE(Out().find("  undecided after 2.5 s\n"), std::string::npos) << Out();

  // The first path the search takes through the trap, made to read: one
  // reading found, then the time is up.
  WriteText("ab.txt", words + "aaaaaaaaaaaaax\nbabababababay\n");
  WriteText("in.txt", InputOf({{oq::testing::TrappedQuotation(13), "QZ"}}));
  EXPECT_EQ(Check({"--words", "ab.txt", "in.txt"}), kCheckAmbiguous);
  EXPECT_NE(Out().find("  ambiguous: 1 ambiguous among 1 other reading found before the search gave up after 10 s\n"
                       "  1. ambiguous: BBBBBBBBBBBBBX / AAAAAAAAAAAAY / ABABABABABABA -> AAAAAAAAAAAAAX / "
                       "BABABABABABAY / BBBBBBBBBBBBB\n"
                       "     reads [AAAAAAAAAAAAAX] [BABABABABABAY] [BBBBBBBBBBBBB]\n"),
            std::string::npos)
      << Out();

  // Another reading found elsewhere outweighs the undecided one.
  WriteText("ab.txt", words);
  WriteText("in.txt", InputOf({{oq::testing::TrappedQuotation(13), "QZ"}, kStitch}));
  EXPECT_EQ(Check({"--words", "ab.txt", "in.txt"}), kCheckAmbiguous);
}

TEST_F(MakeCheck, TheRunAsAWholeHasATimeLimit) {
  // Three grids no prefix pruning decides quickly, on a clock that moves a
  // second at every look: the first gets its own 10 s, the second what is
  // left of the run's 15 s, the third nothing.
  std::string words;
  for (const std::string& w : oq::testing::TrappedWords(13)) words += Lower(w) + "\n";
  WriteText("ab.txt", words);
  const std::pair<std::string, std::string> trapped = {oq::testing::TrappedQuotation(13), "QZ"};
  WriteText("in.txt", InputOf({trapped, trapped, trapped}));
  EXPECT_EQ(Check({"--words", "ab.txt", "--run-time-limit", "15", "in.txt"}), kCheckUndecided) << Err();
  EXPECT_NE(Out().find("acrostic 1 (line 3): BBBBBBBBBBBBBX AAAAAAAAAAAAY ABABABABABABA\n"
                       "  undecided after 10 s\n"
                       "acrostic 2 (line 8): BBBBBBBBBBBBBX AAAAAAAAAAAAY ABABABABABABA\n"
                       "  undecided: the run's time limit of 15 s was up\n"
                       "acrostic 3 (line 13): BBBBBBBBBBBBBX AAAAAAAAAAAAY ABABABABABABA\n"
                       "  not searched: the run's time limit of 15 s was up\n"
                       "3 acrostics: 0 unique, 0 unique given the hidden phrase, 0 weak, 0 ambiguous, 3 undecided\n"),
            std::string::npos)
      << Out();
}

TEST_F(MakeCheck, SideBySideTheReportIsTheSame) {
  std::vector<std::pair<std::string, std::string>> acrostics;
  for (int i = 0; i < 4; ++i) {
    acrostics.push_back(kToErr);
    acrostics.push_back(kStitch);
  }
  WriteText("in.txt", InputOf(acrostics));
  WriteText("words.txt", "ere\nare\nis\nale\n");
  EXPECT_EQ(Check({"--words", "words.txt", "-j", "1", "in.txt"}), kCheckAmbiguous) << Err();
  const std::string alone = WithGrades();
  for (const char* workers : {"2", "3", "8"}) {
    EXPECT_EQ(Check({"--words", "words.txt", "-j", workers, "in.txt"}), kCheckAmbiguous) << Err();
    EXPECT_EQ(WithGrades(), alone) << workers;
  }
  // Cores decide when -j is not given.
  surroundings_.cores = 4;
  EXPECT_EQ(Check({"--words", "words.txt", "in.txt"}), kCheckAmbiguous) << Err();
  EXPECT_EQ(WithGrades(), alone);
}

TEST_F(MakeCheck, EachAcrosticsGradeStandsUnderItsHeading) {
  WriteText("in.txt", InputOf({kToErr, kStitch}));
  WriteText("words.txt", "to\nerr\nis\nhuman\nforgive\ndivine\na\nstitch\nin\ntime\nsaves\nnine\nmen\n");
  EXPECT_EQ(Check({"--words", "words.txt", "in.txt"}), kCheckAmbiguous) << Err();
  // Each word of the first the only one that fits (the grade's own tests
  // tell it square by square); in the second, IS where IN stands and TIME
  // above NINE or below it are choices.
  EXPECT_EQ(WithGrades(),
            "words: words.txt (13 words)\n"
            "acrostic 1 (line 3): TO ERR IS HUMAN TO FORGIVE DIVINE.\n"
            "  grade 1: only word, 2 rounds\n"
            "  unique\n"
            "acrostic 2 (line 8): A STITCH IN TIME SAVES NINE MEN\n"
            "  grade 2: one letter fits, 5 rounds, 2 choices\n" +
                Out().substr(Out().find("  ambiguous")));
}

TEST_F(MakeCheck, TheGradeKnowsTheCommonWordsAloneNotTheQuotations) {
  WriteText("in.txt", InputOf({kToErr, kStitch}));
  // STITCH is rare, though the check's trie holds it twice over, as a list
  // word of size 50 and as the second quotation's word: the grade knows it
  // only when the common size takes it in.
  std::filesystem::create_directory("scowl");
  WriteText("scowl/english-words.10", "to\nerr\nis\nhuman\nforgive\ndivine\na\nin\ntime\nsaves\nnine\nmen\n");
  WriteText("scowl/english-words.50", "stitch\n");
  surroundings_.scowlFolder = "scowl";
  // The check's grade lines, and --grade's with the same options as lines
  // of the same form: the check reads its whole trie up to the common size,
  // --grade a trie of the common words alone.
  auto grades = [this](const std::vector<std::string>& args) {
    Check(args);
    std::istringstream in(WithGrades());
    std::string kept;
    for (std::string line; std::getline(in, line);)
      if (line.rfind("  grade ", 0) == 0) kept += line + "\n";
    std::ostringstream out, err;
    EXPECT_EQ(RunGrade(args, out, err, surroundings_), 0) << err.str();
    std::istringstream table(out.str());
    std::string graded;
    for (std::string line; std::getline(table, line);)
      if (line.size() > 40 && line[9] >= '1' && line[9] <= '5')
        graded += "  grade " + line.substr(9, 1) + ": " + line.substr(37) + "\n";
    EXPECT_EQ(graded, kept) << out.str();
    return kept;
  };
  // Without STITCH the top row is left to its pools; with it, the grade
  // of the whole list (above).
  const std::string rare =
      "  grade 1: only word, 2 rounds\n"
      "  grade 3: only square, 7 rounds, 3 choices\n";
  EXPECT_EQ(grades({"in.txt"}), rare) << WithGrades();
  EXPECT_EQ(grades({"--list-size", "70", "in.txt"}), rare) << WithGrades();
  EXPECT_EQ(grades({"--common-size", "50", "in.txt"}),
            "  grade 1: only word, 2 rounds\n"
            "  grade 2: one letter fits, 5 rounds, 2 choices\n");
}

TEST_F(MakeCheck, NamesAndTheLikeAreLeftOutOfTheListUnlessAllWordsAreWanted) {
  WriteText("in.txt", InputOf({kToErr}));
  WriteText("names.txt", "Ere\nere's\ne.r.e\n");
  EXPECT_EQ(Check({"--words", "names.txt", "in.txt"}), kCheckAllUnique) << Err();
  EXPECT_EQ(Out().substr(0, Out().find('\n')), "words: names.txt (0 words)");
  EXPECT_EQ(Check({"--words", "names.txt", "--all-words", "in.txt"}), kCheckAllUnique) << Err();
  EXPECT_EQ(Out().substr(0, Out().find('\n')), "words: names.txt (3 words)");
  EXPECT_NE(Out().find("  1. exposed by the phrase: ERR -> ERE\n"), std::string::npos) << Out();

  // A name in the quotation still counts for its own acrostic.
  WriteText("in.txt", InputOf({{"Mona Lisa smiles at all who pass her by", "da vinci painted"}}));
  WriteText("mona.txt", "Mona\nLisa\n");
  EXPECT_EQ(Check({"--words", "mona.txt", "in.txt"}), kCheckAllUnique) << Err();
  EXPECT_EQ(Out(),
            "words: mona.txt (0 words)\n"
            "acrostic 1 (line 3): MONA LISA SMILES AT ALL WHO PASS HER BY\n"
            "  unique\n"
            "1 acrostic: 1 unique, 0 unique given the hidden phrase, 0 weak, 0 ambiguous, 0 undecided\n");
}

TEST_F(MakeCheck, TheDefaultWordList) {
  WriteText("in.txt", InputOf({kToErr}));
  EXPECT_EQ(Check({"in.txt"}), kCheckFailed);
  EXPECT_EQ(Out(), "");
  EXPECT_EQ(Err(),
            "oquilane-make: no word list: neither no-such-folder nor no-such-list is there; give one with --words "
            "FILE (on Debian, the package scowl installs /usr/share/dict/scowl)\n");

  // Without scowl, the old list, every word of it common.
  WriteText("dict.txt", "ere\nare\n");
  surroundings_.defaultWordList = "dict.txt";
  EXPECT_EQ(Check({"in.txt"}), kCheckAllUnique);
  EXPECT_EQ(Out().substr(0, Out().find("acrostic 1")),
            "words: dict.txt (2 words)\n"
            "words: scowl is not installed (no-such-folder), so every word counts as common and none is weak\n");

  // scowl's files by size, up to the list's size: ERE is of size 70, TS a
  // letter's plural, HR an abbreviation, Dana a name.
  std::filesystem::create_directory("scowl");
  WriteText("scowl/english-words.10", "is\nts\n");
  WriteText("scowl/english-contractions.10", "don't\n");
  WriteText("scowl/english-upper.10", "I\nDana\n");
  WriteText("scowl/american-words.50", "color\n");
  WriteText("scowl/english-abbreviations.40", "hr\n");
  WriteText("scowl/english-words.70", "ere\n");
  surroundings_.scowlFolder = "scowl";
  EXPECT_EQ(Check({"in.txt"}), kCheckAllUnique);
  EXPECT_EQ(Out().substr(0, Out().find('\n')),
            "words: scowl's English words of sizes up to 60 in scowl (4 words; common: sizes up to 35, 3 words)");
  EXPECT_NE(Out().find("  unique\n"), std::string::npos) << Out();
  EXPECT_EQ(Check({"--list-size", "70", "in.txt"}), kCheckAllUnique);
  EXPECT_EQ(Out().substr(0, Out().find('\n')),
            "words: scowl's English words of sizes up to 70 in scowl (5 words; common: sizes up to 35, 3 words)");
  EXPECT_NE(Out().find("  1. exposed by the phrase: ERR -> ERE\n"), std::string::npos) << Out();
  EXPECT_EQ(Check({"--list-size", "70", "--common-size", "70", "in.txt"}), kCheckAllUnique);
  EXPECT_NE(Out().find("common: sizes up to 70, 5 words"), std::string::npos) << Out();
  EXPECT_EQ(Check({"--all-words", "in.txt"}), kCheckAllUnique);
  EXPECT_NE(Out().find("(7 words;"), std::string::npos) << Out();
}

TEST_F(MakeCheck, DamagedRecordsAreNotChecked) {
  Build(InputOf({kToErr, kToErr, kToErr}), "puz");
  Bytes bytes = ReadBytes("puz.OQL");
  constexpr std::size_t kRecord = puzzle::format::kAcrosticSize;
  bytes[kRecord + 2] = 9;  // record 1: rows
  bytes[3 * kRecord + 55 + 56 * 2 + 7 * 4 + 2] = ' ';  // record 3: answer of pool cell 3,5
  WriteBytes("puz.OQL", bytes);
  WriteText("none.txt", "");
  EXPECT_EQ(Check({"--words", "none.txt", "puz.OQL"}), kCheckFailed);
  EXPECT_NE(Out().find("acrostic 1: not checked: "), std::string::npos) << Out();
  EXPECT_NE(Out().find("acrostic 2: TO ERR IS HUMAN TO FORGIVE DIVINE.\n  unique\n"), std::string::npos) << Out();
  EXPECT_NE(Out().find("acrostic 3: not checked: pool cell 3,5 holds a character that is no letter or "
                       "punctuation\n"),
            std::string::npos)
      << Out();
  EXPECT_NE(Out().find("3 acrostics: 1 unique, 0 unique given the hidden phrase, 0 weak, 0 ambiguous, 0 undecided, 2 not checked\n"), std::string::npos);
}

TEST_F(MakeCheck, FilesItRefuses) {
  WriteText("none.txt", "");
  WriteText("bad.txt", "author: Jo\n\nquotation: Too short\ndescription: d\nphrase: x\nsentence: s\n");
  WriteText("short.OQL", "not a record");
  // One full record for the header and 100 bytes more, too few for an acrostic record, so the file
  // passes the header check and fails on the next one.
  WriteBytes("header.OQL", Bytes(puzzle::format::kAcrosticSize + 100, 0));
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"bad.txt", "bad.txt:3: quotation: The Quotation is too short. The minimum is 31 letters.\n"},
      {"missing.txt", "oquilane-make: cannot read missing.txt: No such file or directory\n"},
      {"short.OQL", "oquilane-make: short.OQL: not a puzzle file (shorter than its header record)\n"},
      {"header.OQL", "oquilane-make: header.OQL: the puzzle file holds no acrostic\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Check({"--words", "none.txt", c.file}), kCheckFailed) << c.file;
    EXPECT_EQ(Err(), c.message);
    EXPECT_EQ(Out(), "") << c.file;
  }
  WriteText("in.txt", InputOf({kToErr}));
  // A word list that cannot be read gives the same message as an unreadable input, this time with
  // an input that is in order.
  EXPECT_EQ(Check({"--words", "missing.txt", "in.txt"}), kCheckFailed);
  EXPECT_EQ(Err(), "oquilane-make: cannot read missing.txt: No such file or directory\n");
}

TEST_F(MakeCheck, WrongArguments) {
  WriteText("in.txt", InputOf({kToErr}));
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"in.txt", "in.txt"},
      {"--words"},
      {"in.txt", "--words", ""},
      {"--limit", "0", "in.txt"},
      {"--limit", "1001", "in.txt"},
      {"--limit", "2x", "in.txt"},
      {"--time-limit", "0", "in.txt"},
      {"--time-limit", "nan", "in.txt"},
      {"--time-limit", "inf", "in.txt"},
      {"--time-limit", "", "in.txt"},
      {"--fast", "in.txt"},
      {"-j", "0", "in.txt"},
      {"-j", "x", "in.txt"},
      {"-j"},
      {"--run-time-limit", "-1", "in.txt"},
      {"--run-time-limit", "in.txt"},
      {"--list-size", "65", "in.txt"},
      {"--common-size", "x", "in.txt"},
      {"--list-size", "35", "--common-size", "50", "in.txt"},
      {"--common-size", "70", "in.txt"},
      {"--words", "in.txt", "--list-size", "70", "in.txt"},
  };
  for (const auto& args : cases) {
    EXPECT_EQ(Check(args), kCheckUsage) << ::testing::PrintToString(args);
    EXPECT_EQ(Err().rfind("oquilane-make: --check: ", 0), 0u) << Err();
    EXPECT_NE(Err().find("\nTry 'oquilane-make --check --help' for more information.\n"), std::string::npos);
    EXPECT_EQ(Out(), "");
  }
}

TEST_F(MakeCheck, ReachedThroughTheMakersOptions) {
  WriteText("in.txt", InputOf({kToErr}));
  WriteText("ere.txt", "ere\n");
  std::ostringstream out, err;
  EXPECT_EQ(RunMake({"--check", "--words", "ere.txt", "in.txt"}, out, err), kCheckAllUnique) << err.str();
  EXPECT_NE(out.str().find("  1. exposed by the phrase: ERR -> ERE\n"), std::string::npos);

  std::ostringstream help, none;
  EXPECT_EQ(RunMake({"--check", "--help"}, help, none), 0);
  EXPECT_EQ(help.str(), CheckHelpText());
  EXPECT_NE(MakeHelpText().find(" --check [--words FILE] [--all-words] [--limit N]\n"),
            std::string::npos);
}

TEST(ReadingText, MarksTheTokensThatDiffer) {
  const std::vector<std::string> quotation = {"TO ERR IS ", "  HUMAN TO"};
  // Three spaces meet where the rows join, one at the end of the first and two at the start of the
  // second, and come out as one. A reading equal to the quotation gets no brackets.
  EXPECT_EQ(ReadingText(quotation, quotation), "TO ERR IS HUMAN TO");
  EXPECT_EQ(ReadingText({"TO ERE IS ", "  HUMAN OT"}, quotation), "TO [ERE] IS HUMAN [OT]");
}

}  // namespace
}  // namespace oq::make
