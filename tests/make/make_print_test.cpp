// oquilane-make --print: the worked example's pages against golden files
// (built from the text source by the tool itself, so the pools are the
// creator's), several pages with a damaged record in between, files that are
// no puzzle file, a hostile record that must still give 80-column text of the
// chosen character set, the hidden phrase, the arguments and the locale.
#include "make/make_print.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "puzzle/sample_records.h"
#include "make_run.h"
#include "support/record_files.h"

namespace oq::make {
namespace {

using oq::testing::Bytes;
using oq::testing::FileOf;
using oq::testing::PuzzleFileOf;
using testing::Golden;

// Characters of a UTF-8 line.
std::size_t Utf8Length(const std::string& line) {
  std::size_t n = 0;
  for (char c : line)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class MakePrint : public testing::MakeRunTest {
 protected:
  int Print(const std::string& path, const std::vector<int>& numbers = {}, bool solution = false,
            PageCharset charset = PageCharset::kAscii) {
    Clear();
    return PrintPuzzleFile(path, numbers, solution, charset, out_, err_);
  }
};

TEST_F(MakePrint, WorkedExampleMatchesTheGoldenPages) {
  MakeStitch();
  EXPECT_EQ(Print("STITCH.OQL"), 0) << Err();
  EXPECT_EQ(Out(), Golden("stitch_page.txt"));
  EXPECT_EQ(Print("STITCH.OQL", {}, true), 0) << Err();
  EXPECT_EQ(Out(), Golden("stitch_solution.txt"));
  EXPECT_EQ(Print("STITCH.OQL", {1}, false, PageCharset::kUtf8), 0) << Err();
  EXPECT_EQ(Out(), Golden("stitch_page_utf8.txt"));
  EXPECT_EQ(Err(), "");
}

TEST_F(MakePrint, PrintsThePageOfASavedGameAtItsStart) {
  MakeStitch();
  // A player's saved position is in the file; paper starts afresh.
  Bytes file = ReadBytes("STITCH.OQL");
  puzzle::AcrosticRecord record = puzzle::DecodeAcrostic(file.data() + puzzle::format::kAcrosticSize);
  record.cell(1, 1).shown = 'A';
  record.cell(1, 1).origin = 7;
  record.cell(1, 7).shown = ' ';
  const puzzle::AcrosticBytes saved = puzzle::EncodeAcrostic(record);
  std::copy(saved.begin(), saved.end(), file.begin() + puzzle::format::kAcrosticSize);
  WriteBytes("STITCH.OQL", file);
  EXPECT_EQ(Print("STITCH.OQL"), 0);
  EXPECT_EQ(Out(), Golden("stitch_page.txt"));
}

TEST_F(MakePrint, PagesAreSeparatedByFormFeedsAndADamagedRecordIsSkipped) {
  puzzle::AcrosticRecord first = oq::testing::MakeAcrostic({"ONE A", "B ONE", "ONE C"}, "FIRST CLUE");
  puzzle::AcrosticRecord damaged = first;
  damaged.rows = 7;
  damaged.description = "DAMAGED CLUE";
  puzzle::AcrosticRecord third = oq::testing::MakeAcrostic({"THREE", "ROWS ", "HERE!", "FOUR "}, "THIRD CLUE");
  WriteBytes("set.OQL", PuzzleFileOf("Someone", {first, damaged, third}));

  EXPECT_EQ(Print("set.OQL"), 1);
  const std::string out = Out();
  ASSERT_EQ(std::count(out.begin(), out.end(), '\f'), 1) << out;
  const std::string page1 = out.substr(0, out.find('\f'));
  const std::string page3 = out.substr(out.find('\f') + 1);
  EXPECT_NE(page1.find("set.OQL"), std::string::npos);
  EXPECT_NE(page1.find("Acrostic 1 of 3"), std::string::npos);
  EXPECT_NE(page1.find("FIRST CLUE"), std::string::npos);
  EXPECT_EQ(page3.rfind("set.OQL", 0), 0u) << "a page starts right after the form feed";
  EXPECT_NE(page3.find("Acrostic 3 of 3"), std::string::npos);
  EXPECT_NE(page3.find("THIRD CLUE"), std::string::npos);
  EXPECT_EQ(out.find("DAMAGED"), std::string::npos);
  EXPECT_EQ(out.back(), '\n');
  EXPECT_EQ(Err(), "oquilane-make: set.OQL: acrostic 2 is damaged (the number of rows is not 3 or 4); skipped\n");

  // Chosen numbers in the order given; one the file does not hold is
  // reported, the others printed.
  EXPECT_EQ(Print("set.OQL", {3, 9, 1, 0}), 1);
  EXPECT_LT(Out().find("THIRD CLUE"), Out().find("FIRST CLUE"));
  EXPECT_EQ(Err(),
            "oquilane-make: set.OQL: there is no acrostic 9 (the file holds 3)\n"
            "oquilane-make: set.OQL: there is no acrostic 0 (the file holds 3)\n");
  EXPECT_EQ(Print("set.OQL", {3, 3}), 0);
  const std::string twice = Out();
  EXPECT_EQ(std::count(twice.begin(), twice.end(), '\f'), 1);
}

TEST_F(MakePrint, RefusesWhatIsNoPuzzleFile) {
  WriteBytes("short.OQL", Bytes(2501, 0));
  WriteBytes("header.OQL", PuzzleFileOf("Nobody", {}));
  std::filesystem::create_directory("dir.OQL");
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"missing.OQL", "oquilane-make: missing.OQL: cannot open: No such file or directory\n"},
      {"short.OQL", "oquilane-make: short.OQL: not a puzzle file (shorter than one record of 2502 bytes)\n"},
      {"header.OQL", "oquilane-make: header.OQL: holds no acrostic\n"},
      {"dir.OQL", "oquilane-make: dir.OQL: not a puzzle file (not an ordinary file)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Print(c.name), 1);
    EXPECT_EQ(Out(), "");
    EXPECT_EQ(Err(), c.message);
  }
}

// A record that passes the record check with every byte the texts and cells
// can hold: 38 columns, four rows, control codes, a form feed, bytes above
// 127. Each line must still be at most 80 characters of the chosen set, and
// nothing but the line ends may be a control character.
TEST_F(MakePrint, AHostileRecordStillGivesOnePageOfPlainText) {
  std::string wild;
  for (int i = 0; i < 50; ++i) wild += static_cast<char>(i * 37 % 256);
  wild[3] = '\f';
  const puzzle::AcrosticRecord record = testing::HostileAcrostic(wild);
  puzzle::AcrosticRecord header;
  header.description.length = 50;
  for (auto& b : header.description.bytes) b = '\f';
  const Bytes file = FileOf({header, record});
  WriteBytes("wild.OQL", file);

  for (bool solution : {false, true}) {
    SCOPED_TRACE(solution ? "solution" : "puzzle");
    ASSERT_EQ(Print("wild.OQL", {}, solution, PageCharset::kAscii), 0) << Err();
    for (char c : Out()) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << static_cast<int>(c);
    for (const std::string& line : Lines(Out())) EXPECT_LE(line.size(), 80u) << line;

    ASSERT_EQ(Print("wild.OQL", {}, solution, PageCharset::kUtf8), 0) << Err();
    for (char c : Out()) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << static_cast<int>(c);
    EXPECT_EQ(Out().find('\x7F'), std::string::npos);
    for (const std::string& line : Lines(Out())) EXPECT_LE(Utf8Length(line), 80u) << line;
  }
}

TEST(HiddenPhrase, FollowsTheFillerRowWhenItHoldsThePoolsLetters) {
  // One column: X over two blank squares, its pool X, Y, X. The phrase XY
  // stands in pool rows 1 and 2, but the pools alone cannot tell which X is
  // the grid's, and taking the first one for it reads YX.
  puzzle::AcrosticRecord record = oq::testing::MakeAcrostic({"X", " ", " "});
  for (int k = 1; k <= 3; ++k) record.cell(1, 4 + k).answer = static_cast<uint8_t>("XYX"[k - 1]);
  record.fillerRow[0].answer = 'X';
  record.fillerRow[1].answer = 'Y';
  EXPECT_EQ(HiddenPhraseOf(record), "XY");

  // A filler row that does not hold the pools' letters (a hand-made file)
  // gives way to them.
  record.fillerRow[0].answer = 'Q';
  EXPECT_EQ(HiddenPhraseOf(record), "YX");
  for (auto& cell : record.fillerRow) cell = puzzle::Cell{};
  EXPECT_EQ(HiddenPhraseOf(record), "YX");
}

TEST_F(MakePrint, ArgumentsItCannotTakeAreUsageErrors) {
  MakeStitch();
  ExpectUsageErrors(
      {
          {{"--print"}, "which puzzle file?"},
          {{"--print", "STITCH.OQL", "one"}, "\"one\" is not an acrostic number"},
          {{"--print", "STITCH.OQL", "-1"}, "unknown option -1"},
          {{"--print", "--force", "STITCH.OQL"}, "unknown option --force"},
          {{"--print", "STITCH.OQL", "1234567890"}, "\"1234567890\" is not an acrostic number"},
          {{"--print", "STITCH.OQL", "--words"}, "--words needs a file name"},
          {{"--print", "--list-size", "65", "STITCH.OQL"},
           "--list-size takes one of scowl's sizes: 10, 20, 35, 40, 50, 55, 60, 70, 80, 95"},
          {{"--print", "--words", "w.txt", "--list-size", "70", "STITCH.OQL"},
           "--list-size and --common-size choose among scowl's lists, not with --words"},
      },
      "--print [--solution] [--words FILE] [--all-words]\n"
      "                             [--list-size N] [--common-size N]\n"
      "                             PUZZLE.OQL [N...]");
  // --solution may come first, and numbers may have leading zeros.
  EXPECT_EQ(Make({"--solution", "--print", "STITCH.OQL", "001"}), 0) << Err();
  EXPECT_NE(Out().find("Hidden phrase: PROVERBS"), std::string::npos);
}

TEST_F(MakePrint, TheHeadingGivesTheGradeWhenThereAreWords) {
  MakeStitch();
  std::ofstream("words.txt") << "a\nstitch\nin\ntime\nsaves\nnine\nmen\n";
  // Only the heading differs from the page without a grade: TIME above NINE
  // or below it is the one choice (the grade's tests).
  EXPECT_EQ(Make({"--print", "--words", "words.txt", "STITCH.OQL"}), 0) << Err();
  std::string expected =
      Golden(CharsetOfLocale() == PageCharset::kUtf8 ? "stitch_page_utf8.txt" : "stitch_page.txt");
  const std::string heading = "Acrostic 1 of 1";
  expected.replace(expected.find(heading) - 9, heading.size() + 9, heading + ", grade 2");
  EXPECT_EQ(Out(), expected);
  EXPECT_EQ(Make({"--print", "--words", "no-such-list", "STITCH.OQL"}), 1);
  EXPECT_NE(Err().find("cannot read no-such-list"), std::string::npos) << Err();

  // Without a default list, the page without its grade; with scowl's common
  // words alone, which lack most of the quotation's, a harder grade.
  auto print = [this](const WordPlaces& places) {
    Clear();
    return RunPrint({"--print", "STITCH.OQL"}, out_, err_, places);
  };
  WordPlaces places;
  places.scowlFolder = "no-scowl";
  places.defaultWordList = "no-such-list";
  EXPECT_EQ(print(places), 0) << Err();
  EXPECT_EQ(Out().find(", grade"), std::string::npos) << Out();
  std::filesystem::create_directory("scowl");
  std::ofstream("scowl/english-words.10") << "a\nin\n";
  places.scowlFolder = "scowl";
  EXPECT_EQ(print(places), 0) << Err();
  expected.replace(expected.find(", grade 2"), 9, ", grade 4");
  EXPECT_EQ(Out(), expected);
}

TEST(PrintCharset, FollowsTheLocaleAndLeavesTheProgramsOwn) {
  const char* before = std::getenv("LC_ALL");
  const std::string saved = before ? before : "";
  const std::string programLocale = std::setlocale(LC_CTYPE, nullptr);
  ::setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_EQ(CharsetOfLocale(), PageCharset::kUtf8);
  ::setenv("LC_ALL", "C", 1);
  EXPECT_EQ(CharsetOfLocale(), PageCharset::kAscii);
  ::setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);  // not installed: the C locale's ASCII
  EXPECT_EQ(CharsetOfLocale(), PageCharset::kAscii);
  EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), programLocale);
  if (before)
    ::setenv("LC_ALL", saved.c_str(), 1);
  else
    ::unsetenv("LC_ALL");
}

}  // namespace
}  // namespace oq::make
