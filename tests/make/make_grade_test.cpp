// oquilane-make --grade on an input file and on the puzzle file built from
// it: the table, the warnings and the summary, several files, the word list,
// and the arguments it cannot take. The grades themselves are the compose
// tests'; here they only have to be the same wherever they are shown.
#include "make/make_grade.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "make_run.h"

namespace oq::make {
namespace {

constexpr const char kInput[] =
    "author: Jo Quill\n"
    "\n"
    "quotation: To err is human to forgive divine.\n"
    "description: d\n"
    "phrase: poet alexander pope\n"
    "sentence: name the poet.\n"
    "\n"
    "quotation: A stitch in time saves nine men\n"
    "description: d\n"
    "phrase: proverbs\n"
    "sentence: name the kind of saying this is.\n"
    "\n"
    "quotation: To err is human to forgive divine.\n"
    "description: d\n"
    "phrase: by an alexander pope\n"
    "sentence: Name the kind of saying this is.\n";

constexpr const char kWords[] = "to\nerr\nis\nhuman\nforgive\ndivine\na\nstitch\nin\ntime\nsaves\nnine\nmen\n";

// The table of kInput. The shapes by hand: the first grid's rows are
// "TO ERR IS      ", "       HUMAN TO" and "FORGIVE DIVINE.", 17 blank
// squares, 7 in a row at the start of the second, columns 3, 7 and 13 with
// one letter; the second's "A STITCH IN", " TIME SAVES", " NINE MEN  ", with
// columns 1 and 6 of one letter. The third is the first with other phrase
// letters in its pools, which make it quicker.
constexpr const char kTable[] =
    "   N grade rows cols blank run thin  hardest rule needed\n"
    "   1     1    3   15    17   7    3  only word, 2 rounds\n"
    "   2     2    3   11     8   2    2  one letter fits, 5 rounds, 2 choices\n"
    "   3     1    3   15    17   7    3  only word, 1 round\n";

class MakeGrade : public testing::MakeRunTest {
 protected:
  void SetUp() override {
    std::ofstream("in.txt") << kInput;
    std::ofstream("words.txt") << kWords;
  }
};

TEST_F(MakeGrade, AnInputFile) {
  EXPECT_EQ(Make({"--grade", "--words", "words.txt", "in.txt"}), 0) << Err();
  EXPECT_EQ(Out(),
            std::string("words: words.txt (13 words)\n"
                        "in.txt: 3 acrostics\n") +
                kTable +
                "  warning: acrostic 1: the phrase's \"poet\" says again the sentence's \"poet\"\n"
                "    the sentence says it already; let the phrase give only what is to be found\n"
                "  warning: acrostic 1: the hidden phrase is 17 of the 45 pool letters\n"
                "    once it is guessed the pools give the quotation away; fill the rows more\n"
                "  warning: acrostic 3: acrostic 2's sentence again: \"Name the kind of saying this is.\"\n"
                "    used again, it tells the phrase before the grid is begun; give each its own\n"
                "  warning: acrostic 3: the hidden phrase \"by an alexander pope\" begins with \"by\"\n"
                "    it leans on the sentence for its sense; name the author or work by itself\n"
                "  warning: acrostic 3: the hidden phrase is 17 of the 45 pool letters\n"
                "    once it is guessed the pools give the quotation away; fill the rows more\n"
                "in.txt: grade 1: 2, 2: 1, 3: 0, 4: 0, 5: 0; 5 warnings\n");
  EXPECT_EQ(Err(), "");
}

TEST_F(MakeGrade, ThePuzzleFileBuiltFromItAndSeveralFiles) {
  ASSERT_EQ(Make({"in.txt", "PUZ"}), 0) << Err();
  EXPECT_EQ(Make({"--grade", "--words", "words.txt", "PUZ.OQL", "in.txt"}), 0) << Err();
  const std::string out = Out();
  // The same grades; the phrase kept without its spaces tells no "by".
  EXPECT_EQ(out.find(std::string("PUZ.OQL: 3 acrostics\n") + kTable), out.find("PUZ.OQL"));
  EXPECT_EQ(out.find("begins with \"by\""), out.rfind("begins with \"by\""));
  EXPECT_NE(out.find("PUZ.OQL: grade 1: 2, 2: 1, 3: 0, 4: 0, 5: 0; 4 warnings\n"), std::string::npos) << out;
  EXPECT_NE(out.find("in.txt: grade 1: 2, 2: 1, 3: 0, 4: 0, 5: 0; 5 warnings\n"), std::string::npos) << out;
  // The grade --check shows is the same.
  EXPECT_EQ(Make({"--check", "--words", "words.txt", "PUZ.OQL"}), 3);
  EXPECT_NE(Out().find("acrostic 2: A STITCH IN TIME SAVES NINE MEN\n"
                       "  grade 2: one letter fits, 5 rounds, 2 choices\n"),
            std::string::npos)
      << Out();
}

TEST_F(MakeGrade, FilesAndListsItCannotUse) {
  std::ofstream("bad.txt") << "author: Jo Quill\n\nquotation: x\n";
  EXPECT_EQ(Make({"--grade", "--words", "words.txt", "bad.txt", "in.txt"}), 1);
  EXPECT_NE(Err().find("bad.txt:3: "), std::string::npos) << Err();
  EXPECT_NE(Out().find("in.txt: grade"), std::string::npos) << Out();
  EXPECT_EQ(Out().find("bad.txt"), std::string::npos) << Out();
  EXPECT_EQ(Make({"--grade", "--words", "no-such-list", "in.txt"}), 1);
  EXPECT_NE(Err().find("cannot read no-such-list"), std::string::npos) << Err();
  EXPECT_EQ(Out(), "");
}

TEST_F(MakeGrade, TheCommonWordsOfTheDefaultListAlone) {
  auto grade = [this](const std::vector<std::string>& args, const WordPlaces& places) {
    Clear();
    return RunGrade(args, out_, err_, places);
  };
  WordPlaces places;
  places.scowlFolder = "scowl";
  places.defaultWordList = "no-such-list";
  EXPECT_EQ(grade({"in.txt"}, places), 1);
  EXPECT_EQ(Err(),
            "oquilane-make: no word list: neither scowl nor no-such-list is there; give one with --words FILE (on "
            "Debian, the package scowl installs /usr/share/dict/scowl)\n");
  // Without scowl the fallback, every word of it common: the grades of
  // --words with the same list.
  std::ofstream("dict.txt") << kWords;
  places.defaultWordList = "dict.txt";
  EXPECT_EQ(grade({"in.txt"}, places), 0) << Err();
  EXPECT_EQ(Out().substr(0, Out().find("   N")),
            "words: dict.txt (13 words)\n"
            "words: scowl is not installed (scowl), so every word counts as common\n"
            "in.txt: 3 acrostics\n");
  EXPECT_NE(Out().find(kTable), std::string::npos) << Out();

  // scowl's sizes up to the common size alone, and no quotation's words:
  // STITCH is in no size, and SNITCH, of size 50, is rare.
  std::filesystem::create_directory("scowl");
  std::ofstream("scowl/english-words.10") << "to\nerr\nis\nhuman\nforgive\ndivine\na\nin\n";
  std::ofstream("scowl/english-words.35") << "time\nsaves\nnine\nmen\n";
  std::ofstream("scowl/english-words.50") << "snitch\n";
  EXPECT_EQ(grade({"in.txt"}, places), 0) << Err();
  EXPECT_EQ(Out().substr(0, Out().find('\n')), "words: scowl's English words of sizes up to 35 in scowl (12 words)");
  const std::string withoutStitch = "   2     3    3   11     8   2    2  only square, 7 rounds, 3 choices\n";
  EXPECT_NE(Out().find(withoutStitch), std::string::npos) << Out();
  EXPECT_EQ(grade({"--list-size", "20", "in.txt"}, places), 0) << Err();
  EXPECT_EQ(Out().substr(0, Out().find('\n')), "words: scowl's English words of sizes up to 20 in scowl (8 words)");
  // SNITCH is the one word that fits the top row, and takes the fourth
  // column's N that NINE needs: a dead end.
  EXPECT_EQ(grade({"--common-size", "50", "in.txt"}, places), 0) << Err();
  EXPECT_EQ(Out().substr(0, Out().find('\n')), "words: scowl's English words of sizes up to 50 in scowl (13 words)");
  EXPECT_NE(Out().find("   2     5    3   11     8   2    2  dead end at "), std::string::npos) << Out();
}

TEST_F(MakeGrade, ArgumentsItCannotTakeAreUsageErrors) {
  ExpectUsageErrors(
      {
          {{"--grade"}, "--grade: give a FILE to grade, an input file or a puzzle file"},
          {{"--grade", "--words"}, "--grade: --words needs a file name"},
          {{"--grade", "-j", "2", "in.txt"}, "--grade: unknown option -j"},
          {{"--grade", "--common-size", "30", "in.txt"},
           "--grade: --common-size takes one of scowl's sizes: 10, 20, 35, 40, 50, 55, 60, 70, 80, 95"},
          {{"--grade", "--list-size", "35", "--common-size", "50", "in.txt"},
           "--grade: --common-size cannot be above --list-size (35)"},
          {{"--grade", "--words", "words.txt", "--common-size", "50", "in.txt"},
           "--grade: --list-size and --common-size choose among scowl's lists, not with --words"},
      },
      "--grade [--words FILE] [--all-words] [--list-size N]\n"
      "                             [--common-size N] FILE...");
  EXPECT_EQ(Make({"--grade", "--help"}), 0);
  EXPECT_NE(Out().find("Grade 1 takes"), std::string::npos);
}

}  // namespace
}  // namespace oq::make
