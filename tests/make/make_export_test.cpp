// oquilane-make --export jpz: the worked example against a golden file, what
// a document keeps and what it leaves out, the texts a record can hold, the
// files the command writes and refuses, a write that fails, and the exported
// sample set and a hostile record read back by an independent JPZ parser
// from npm (installed into the build by scripts/npm_deps.sh).
#include "make/make_export.h"
#include "make/make_print.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/wait.h>
#include <signal.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "make_run.h"
#include "platform/files/temporary_files.h"
#include "platform/text_screen.h"
#include "puzzle/sample_records.h"
#include "support/faulty_files.h"
#include "support/record_files.h"

namespace oq::make {
namespace {

using oq::testing::Bytes;
using oq::testing::PuzzleFileOf;
using testing::Golden;

std::string TextOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class MakeExport : public testing::MakeRunTest {
 protected:
  puzzle::AcrosticRecord Record(const std::string& file, int n) {
    const Bytes bytes = ReadBytes(file);
    const std::size_t at = static_cast<std::size_t>(n) * puzzle::format::kAcrosticSize;
    EXPECT_GE(bytes.size(), at + puzzle::format::kAcrosticSize);
    return puzzle::DecodeAcrostic(bytes.data() + at);
  }
};

// The names in a folder, sorted: what a run left behind, hidden files too.
std::vector<std::string> EntriesOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(MakeExport, WorkedExampleMatchesTheGoldenFile) {
  MakeStitch();
  EXPECT_EQ(Make({"--export", "jpz", "STITCH.OQL"}), 0) << Err();
  EXPECT_EQ(Out(), "wrote STITCH-1.jpz\n");
  EXPECT_EQ(Err(), "");
  EXPECT_EQ(TextOf("STITCH-1.jpz"), Golden("stitch.jpz"));
}

// The file is the puzzle as made: a saved game, a filler row that does not
// hold the pools' spare letters and what lies outside the used rows and
// columns change nothing in it, and the hidden phrase stands in it only as
// the solutions of its squares, one letter each.
TEST_F(MakeExport, TheDocumentIsTheStartPositionWithoutTheHiddenPhraseAsText) {
  MakeStitch();
  const puzzle::AcrosticRecord made = Record("STITCH.OQL", 1);
  const std::string document = JpzDocument(made, "Jo Quill");
  EXPECT_EQ(document.find("PROVERBS"), std::string::npos);

  puzzle::AcrosticRecord changed = made;
  changed.cell(1, 1).shown = 'A';
  changed.cell(1, 1).origin = 7;
  changed.cell(1, 7).shown = ' ';
  changed.cell(2, 2).highlight = 1;
  for (puzzle::Cell& cell : changed.fillerRow) cell = puzzle::Cell{'Z', 'Z', 'Z', 'Z', 9, 1};
  changed.fillerCount = 99;
  changed.cell(1, 4).answer = 'Q';   // grid row 4 of three rows
  changed.cell(1, 8).answer = 'Q';   // pool row 4
  changed.cell(12, 1).answer = 'Q';  // column 12 of 11
  EXPECT_EQ(JpzDocument(changed, "Jo Quill"), document);
}

TEST_F(MakeExport, PunctuationIsGivenAndTheWordRunsThroughTheLetters) {
  const puzzle::AcrosticRecord record = oq::testing::MakeAcrostic({"IT'S", "GO! ", " HI?"});
  const std::string document = JpzDocument(record, "Someone");
  // Grid rows stand below the three pool rows.
  for (const char* given : {"<cell x=\"3\" y=\"4\" type=\"clue\" solution=\"&apos;\" solve-state=\"&apos;\"/>",
                            "<cell x=\"3\" y=\"5\" type=\"clue\" solution=\"!\" solve-state=\"!\"/>",
                            "<cell x=\"4\" y=\"6\" type=\"clue\" solution=\"?\" solve-state=\"?\"/>",
                            "<cell x=\"4\" y=\"5\" type=\"block\"/>", "<cell x=\"1\" y=\"6\" type=\"block\"/>",
                            "<cell x=\"1\" y=\"4\" solution=\"I\" number=\"1\"/>",
                            "<cell x=\"2\" y=\"4\" solution=\"T\"/>"})
    EXPECT_NE(document.find(given), std::string::npos) << given;
  const std::string word =
      "      <word id=\"1\">\n"
      "        <cells x=\"1\" y=\"4\"/>\n"
      "        <cells x=\"2\" y=\"4\"/>\n"
      "        <cells x=\"4\" y=\"4\"/>\n"
      "        <cells x=\"1\" y=\"5\"/>\n"
      "        <cells x=\"2\" y=\"5\"/>\n"
      "        <cells x=\"2\" y=\"6\"/>\n"
      "        <cells x=\"3\" y=\"6\"/>\n"
      "      </word>\n";
  EXPECT_NE(document.find(word), std::string::npos) << document;
}

// The grid gives its punctuation, and a blank square has nothing to drop: the
// pools above it hold only the letters the player places, in their stored
// order, standing on the grid, with no square where a mark or a blank's
// place was.
TEST_F(MakeExport, ThePoolsHoldOnlyTheLettersThePlayerPlaces) {
  puzzle::AcrosticRecord record = oq::testing::MakeAcrostic({"IT'S", "GO! ", " HI?"});
  const char* pools[] = {"GQI", "HTO", "!I'", "?QS"};  // pool rows 1 to 3 of each column
  for (int c = 1; c <= 4; ++c)
    for (int k = 1; k <= 3; ++k) record.cell(c, 4 + k).answer = static_cast<uint8_t>(pools[c - 1][k - 1]);
  std::vector<std::string> poolCells;
  std::istringstream lines(JpzDocument(record, "Someone"));
  for (std::string line; std::getline(lines, line);)
    for (const char* row : {"y=\"1\"", "y=\"2\"", "y=\"3\""})
      if (line.find("<cell ") != std::string::npos && line.find(row) != std::string::npos) poolCells.push_back(line);
  const auto letter = [](int x, int y, char ch) {
    const std::string at = "        <cell x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"";
    return at + " type=\"clue\" solution=\"" + ch + "\" solve-state=\"" + ch + "\"" +
           (y == 3 ? " bottom-bar=\"true\"" : "") + "/>";
  };
  const auto none = [](int x, int y) {
    return "        <cell x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" type=\"void\"/>";
  };
  EXPECT_EQ(poolCells, (std::vector<std::string>{letter(1, 1, 'G'), letter(2, 1, 'H'), none(3, 1), none(4, 1),
                                                 letter(1, 2, 'Q'), letter(2, 2, 'T'), none(3, 2), letter(4, 2, 'Q'),
                                                 letter(1, 3, 'I'), letter(2, 3, 'O'), letter(3, 3, 'I'),
                                                 letter(4, 3, 'S')}));
}

// The hidden phrase is a second word below the grid after an empty row, its
// letters to type and its punctuation given, in rows as wide as the grid,
// each centred, clued by the completion sentence; a grid without blank
// squares has none.
TEST_F(MakeExport, TheHiddenPhraseIsAWordBelowTheGrid) {
  puzzle::AcrosticRecord record = oq::testing::MakeAcrostic({"A B", " C ", "D E"}, "A CLUE", "NAME IT.");
  const char* pools[] = {"AID", "TC'", "SBE"};  // the walk puts I, T, ' and S in the blanks' places
  for (int c = 1; c <= 3; ++c)
    for (int k = 1; k <= 3; ++k) record.cell(c, 4 + k).answer = static_cast<uint8_t>(pools[c - 1][k - 1]);
  record.fillerCount = 4;
  for (int i = 0; i < 4; ++i) record.fillerRow[static_cast<std::size_t>(i)].answer = static_cast<uint8_t>("IT'S"[i]);
  const std::string document = JpzDocument(record, "Someone");
  EXPECT_NE(document.find("<grid width=\"3\" height=\"9\">"), std::string::npos) << document;
  const std::string phraseRows =
      "        <cell x=\"1\" y=\"7\" type=\"void\"/>\n"
      "        <cell x=\"2\" y=\"7\" type=\"void\"/>\n"
      "        <cell x=\"3\" y=\"7\" type=\"void\"/>\n"
      "        <cell x=\"1\" y=\"8\" solution=\"I\" number=\"2\"/>\n"
      "        <cell x=\"2\" y=\"8\" solution=\"T\"/>\n"
      "        <cell x=\"3\" y=\"8\" type=\"clue\" solution=\"&apos;\" solve-state=\"&apos;\"/>\n"
      "        <cell x=\"1\" y=\"9\" type=\"void\"/>\n"
      "        <cell x=\"2\" y=\"9\" solution=\"S\"/>\n"
      "        <cell x=\"3\" y=\"9\" type=\"void\"/>\n"
      "      </grid>\n";
  EXPECT_NE(document.find(phraseRows), std::string::npos) << document;
  const std::string words =
      "      <word id=\"2\">\n"
      "        <cells x=\"1\" y=\"8\"/>\n"
      "        <cells x=\"2\" y=\"8\"/>\n"
      "        <cells x=\"2\" y=\"9\"/>\n"
      "      </word>\n"
      "      <clues ordering=\"normal\">\n"
      "        <title><b>Quotation</b></title>\n"
      "        <clue word=\"1\" number=\"1\">A CLUE</clue>\n"
      "      </clues>\n"
      "      <clues ordering=\"normal\">\n"
      "        <title><b>Hidden phrase</b></title>\n"
      "        <clue word=\"2\" number=\"2\">The letters which are left over will NAME IT.</clue>\n"
      "      </clues>\n";
  EXPECT_NE(document.find(words), std::string::npos) << document;
  EXPECT_NE(document.find(">Congratulations, the quotation and the hidden phrase are complete! The letters which "
                          "are left over will NAME IT.</completion>"),
            std::string::npos);

  const std::string none = JpzDocument(oq::testing::MakeAcrostic({"ABC", "DEF", "GHI"}), "Someone");
  EXPECT_NE(none.find("<grid width=\"3\" height=\"6\">"), std::string::npos) << none;
  EXPECT_EQ(none.find("y=\"7\""), std::string::npos);
  EXPECT_EQ(none.find("<word id=\"2\">"), std::string::npos);
  EXPECT_EQ(none.find("Hidden phrase"), std::string::npos);
  EXPECT_NE(none.find(">Congratulations, the quotation is complete! "), std::string::npos);
}

TEST_F(MakeExport, TextsAreEscapedAndShownAsThePlayerShowsThem) {
  const struct {
    const char* bytes;  // CP437, as the record holds them
    const char* xml;
  } cases[] = {
      {"A<B>C", "A&lt;B&gt;C"},
      {"R&D", "R&amp;D"},
      {"\"SAID\" 'I'", "&quot;SAID&quot; &apos;I&apos;"},
      {"\x82t\x82", "\xC3\xA9t\xC3\xA9"},       // été
      {"\x10\x7F", "\xE2\x96\xBA\xE2\x8C\x82"},  // ►⌂, the glyphs of control codes
      {"&amp;", "&amp;amp;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    puzzle::AcrosticRecord record = oq::testing::MakeAcrostic({"A B", "B A", "AB "}, c.bytes, c.bytes);
    record.cell(2, 1).answer = static_cast<uint8_t>(c.bytes[0]);
    const std::string document = JpzDocument(record, c.bytes);
    EXPECT_NE(document.find(std::string("<title>") + c.xml + "</title>"), std::string::npos) << document;
    EXPECT_NE(document.find(std::string("<creator>") + c.xml + "</creator>"), std::string::npos);
    EXPECT_NE(document.find(std::string(c.xml) + "</clue>"), std::string::npos);
    EXPECT_NE(document.find(std::string(c.xml) + "</completion>"), std::string::npos);
    const std::string first = platform::Cp437ToUtf8(std::string(1, c.bytes[0]));
    const std::string shown = first == "<" ? "&lt;" : first == "&" ? "&amp;" : first == "\"" ? "&quot;" : first;
    const bool letter = IsTypedLetter(static_cast<uint8_t>(c.bytes[0]));
    EXPECT_NE(document.find("<cell x=\"2\" y=\"4\" " + std::string(letter ? "" : "type=\"clue\" ") + "solution=\"" +
                            shown + "\""),
              std::string::npos);
  }
}

TEST(JpzFileName, IsThePuzzleFilesNameAndTheNumber) {
  const struct {
    const char* path;
    int number;
    const char* name;
  } cases[] = {
      {"CLASSICS.OQL", 3, "CLASSICS-3.jpz"},
      {"/usr/share/oquilane/CLASSICS.OQL", 12, "CLASSICS-12.jpz"},
      {"my.set.oql", 1, "my.set-1.jpz"},
      {"NOEXT", 2, "NOEXT-2.jpz"},
      {"dir.d/NOEXT", 2, "NOEXT-2.jpz"},
      {".OQL", 1, ".OQL-1.jpz"},
  };
  for (const auto& c : cases) EXPECT_EQ(JpzFileName(c.path, c.number), c.name) << c.path;
}

TEST_F(MakeExport, WritesEachAcrosticAskedForAndSkipsTheDamaged) {
  const puzzle::AcrosticRecord first = oq::testing::MakeAcrostic({"ONE A", "B ONE", "ONE C"}, "FIRST CLUE");
  puzzle::AcrosticRecord damaged = first;
  damaged.rows = 7;
  const puzzle::AcrosticRecord third = oq::testing::MakeAcrostic({"THREE", "ROWS ", "HERE!", "FOUR "}, "THIRD CLUE");
  WriteBytes("set.OQL", PuzzleFileOf("Someone", {first, damaged, third}));
  std::filesystem::create_directory("web");
  WriteBytes("web/set-3.jpz", Bytes{'o', 'l', 'd'});

  EXPECT_EQ(Make({"--export", "jpz", "set.OQL", "-o", "web"}), 1);
  EXPECT_EQ(Out(), "wrote web/set-1.jpz\nwrote web/set-3.jpz\n");
  EXPECT_EQ(Err(), "oquilane-make: set.OQL: acrostic 2 is damaged (the number of rows is not 3 or 4); skipped\n");
  EXPECT_EQ(TextOf("web/set-1.jpz"), JpzDocument(first, "Someone"));
  EXPECT_EQ(TextOf("web/set-3.jpz"), JpzDocument(third, "Someone"));
  EXPECT_FALSE(Exists("web/set-2.jpz"));
  EXPECT_EQ(EntriesOf("web"), (std::vector<std::string>{"set-1.jpz", "set-3.jpz"}));

  // Numbers in the order given; one the file does not hold is reported and
  // the others written, here in the current folder.
  EXPECT_EQ(Make({"--export", "jpz", "set.OQL", "3", "9", "01"}), 1);
  EXPECT_EQ(Out(), "wrote set-3.jpz\nwrote set-1.jpz\n");
  EXPECT_EQ(Err(), "oquilane-make: set.OQL: there is no acrostic 9 (the file holds 3)\n");
  EXPECT_EQ(Make({"--export", "jpz", "set.OQL", "3"}), 0) << Err();
}

// The reader is --print's, whose test goes through what it refuses; here a
// FIFO, which must be refused without waiting for a writer, a file that holds
// no acrostic, which makes no folder for the files it would write, and
// folders that are not there and cannot be made. Nothing is written.
TEST_F(MakeExport, RefusesWhatIsNoPuzzleFile) {
  ASSERT_EQ(::mkfifo("fifo.OQL", 0600), 0);
  EXPECT_EQ(Make({"--export", "jpz", "fifo.OQL"}), 1);
  EXPECT_EQ(Err(), "oquilane-make: fifo.OQL: not a puzzle file (not an ordinary file)\n");
  WriteBytes("header.OQL", PuzzleFileOf("Nobody", {}));
  EXPECT_EQ(Make({"--export", "jpz", "header.OQL"}), 1);
  EXPECT_EQ(Err(), "oquilane-make: header.OQL: holds no acrostic\n");
  EXPECT_EQ(Make({"--export", "jpz", "header.OQL", "-o", "nowhere"}), 1);
  EXPECT_EQ(Err(), "oquilane-make: header.OQL: holds no acrostic\n");
  EXPECT_FALSE(Exists("nowhere"));
  WriteBytes("set.OQL", PuzzleFileOf("Someone", {oq::testing::MakeAcrostic({"ONE A", "B ONE", "ONE C"})}));
  EXPECT_EQ(Make({"--export", "jpz", "set.OQL", "-o", "nowhere/deeper"}), 1);
  EXPECT_EQ(Err(), "oquilane-make: nowhere/deeper: not a folder to write into, and nowhere is no folder to make it in\n");
  EXPECT_EQ(Make({"--export", "jpz", "set.OQL", "-o", "header.OQL"}), 1);
  EXPECT_EQ(Err(), "oquilane-make: header.OQL: not a folder to write into\n");
  EXPECT_FALSE(Exists("nowhere"));
  EXPECT_EQ(Out(), "");
  for (const auto& entry : std::filesystem::directory_iterator("."))
    EXPECT_NE(entry.path().extension(), ".jpz") << entry.path();
}

TEST_F(MakeExport, ArgumentsItCannotTakeAreUsageErrors) {
  MakeStitch();
  ExpectUsageErrors(
      {
          {{"--export"}, "which format? jpz or html"},
          {{"--export", "pdf", "STITCH.OQL"}, "cannot export as \"pdf\": the formats are jpz and html"},
          {{"--export", "JPZ", "STITCH.OQL"}, "cannot export as \"JPZ\": the formats are jpz and html"},
          {{"--export", "jpz"}, "which puzzle file?"},
          {{"--export", "jpz", "STITCH.OQL", "one"}, "\"one\" is not an acrostic number"},
          {{"--export", "jpz", "STITCH.OQL", "1234567890"}, "\"1234567890\" is not an acrostic number"},
          {{"--export", "jpz", "STITCH.OQL", "-o"}, "-o needs a folder"},
          {{"--export", "jpz", "STITCH.OQL", "--solution"}, "unknown option --solution"},
      },
      "--export jpz|html PUZZLE.OQL [N...] [-o DIR]");
  EXPECT_FALSE(Exists("STITCH-1.jpz"));
}

// A write that fails ends the run with the runtime error's number; what was
// written before it stays whole, and the failed file leaves nothing behind.
TEST_F(MakeExport, AWriteThatFailsLeavesNoPartOfItsFile) {
  const puzzle::AcrosticRecord one = oq::testing::MakeAcrostic({"ONE A", "B ONE", "ONE C"});
  WriteBytes("set.OQL", PuzzleFileOf("Someone", {one, one, one}));
  // A file of the user's under the name a temporary once had is never touched.
  WriteBytes("set-2.jpz.TMP", Bytes{'m', 'i', 'n', 'e'});
  for (const int error : {ENOSPC, EACCES}) {
    SCOPED_TRACE(error);
    oq::testing::FaultyFiles files;
    int writes = 0;
    files.failWhen = [&](const oq::testing::FileCallInfo& call) {
      return call.call == oq::testing::FileCall::kWrite && ++writes == 2 ? error : 0;
    };
    EXPECT_EQ(Make({"--export", "jpz", "set.OQL"}), error == ENOSPC ? 101 : 5);
    EXPECT_EQ(Out(), "wrote set-1.jpz\n");
    EXPECT_EQ(Err(), error == ENOSPC ? "oquilane-make: set-2.jpz could not be written: there is no room on the disk\n"
                                       "Runtime error 101 at 0006:0020.\n"
                                     : "oquilane-make: set-2.jpz could not be written: this file may not be written\n"
                                       "Runtime error 5 at 0006:0020.\n");
    EXPECT_EQ(TextOf("set-1.jpz"), JpzDocument(one, "Someone"));
    EXPECT_FALSE(Exists("set-2.jpz"));
    EXPECT_EQ(EntriesOf("."), (std::vector<std::string>{"set-1.jpz", "set-2.jpz.TMP", "set.OQL"}));
    std::filesystem::remove("set-1.jpz");
  }
}

// Each file is written as every whole file of ours is: what a killed export
// left in the folder is cleared away, the folder written into is the one
// flushed, and a folder that cannot be flushed is said, with the file
// written.
TEST_F(MakeExport, EachFileIsPutInPlaceAndItsFolderFlushed) {
  const puzzle::AcrosticRecord one = oq::testing::MakeAcrostic({"ONE A", "B ONE", "ONE C"});
  WriteBytes("set.OQL", PuzzleFileOf("Someone", {one}));
  std::filesystem::create_directory("web");
  WriteBytes("web/.set-1.jpz.Ab12Cd.tmp", Bytes{'k'});  // a killed export's
  oq::testing::FaultyFiles files;
  files.failWhen = [](const oq::testing::FileCallInfo& call) {
    return call.call == oq::testing::FileCall::kFlush && call.name == "web" ? EIO : 0;
  };
  EXPECT_EQ(Make({"--export", "jpz", "set.OQL", "-o", "web"}), 0);
  EXPECT_EQ(Out(), "wrote web/set-1.jpz\n");
  EXPECT_EQ(Err(),
            "oquilane-make: web/set-1.jpz is written, but the folder could not be flushed (Input/output error): "
            "a power loss may undo it\n");
  EXPECT_EQ(EntriesOf("web"), std::vector<std::string>{"set-1.jpz"});
  EXPECT_EQ(TextOf("web/set-1.jpz"), JpzDocument(one, "Someone"));
}

// A folder that is not there is made in the one that is, and its entry
// flushed before the first file goes into it.
TEST_F(MakeExport, AMissingFolderIsMadeInTheFolderAboveIt) {
  const puzzle::AcrosticRecord one = oq::testing::MakeAcrostic({"ONE A", "B ONE", "ONE C"});
  WriteBytes("set.OQL", PuzzleFileOf("Someone", {one, one}));
  std::filesystem::create_directory("site");
  const struct {
    const char* folder;
    const char* written;
    const char* above;  // the folder flushed once it is made
  } cases[] = {
      {"web", "web/set-1.jpz", "."},
      {"site/web/", "site/web/set-1.jpz", "site"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    oq::testing::FaultyFiles files;
    EXPECT_EQ(Make({"--export", "jpz", "set.OQL", "1", "-o", c.folder}), 0) << Err();
    EXPECT_EQ(Out(), std::string("wrote ") + c.written + "\n");
    EXPECT_EQ(TextOf(c.written), JpzDocument(one, "Someone"));
    EXPECT_EQ(EntriesOf(c.folder), std::vector<std::string>{"set-1.jpz"});
    long flushedAbove = 0, firstCreate = 0;
    for (const oq::testing::FileCallInfo& call : files.Log()) {
      if (call.call == oq::testing::FileCall::kFlush && call.name == c.above && !flushedAbove)
        flushedAbove = call.number;
      if (call.call == oq::testing::FileCall::kCreate && !firstCreate) firstCreate = call.number;
    }
    EXPECT_GT(flushedAbove, 0) << "the new folder's entry was not flushed";
    EXPECT_LT(flushedAbove, firstCreate);
  }
  // Made once, the folder is written into as any other.
  EXPECT_EQ(Make({"--export", "jpz", "set.OQL", "-o", "web"}), 0) << Err();
  EXPECT_EQ(EntriesOf("web"), (std::vector<std::string>{"set-1.jpz", "set-2.jpz"}));
}

// Each file is forced onto the disk under its temporary name before it is
// renamed into place, and its folder after the rename.
TEST_F(MakeExport, EachFileIsFlushedBeforeItsRenameAndItsFolderAfter) {
  const puzzle::AcrosticRecord one = oq::testing::MakeAcrostic({"ONE A", "B ONE", "ONE C"});
  WriteBytes("set.OQL", PuzzleFileOf("Someone", {one, one, one}));
  std::filesystem::create_directory("web");
  oq::testing::FaultyFiles files;
  EXPECT_EQ(Make({"--export", "jpz", "set.OQL", "-o", "web"}), 0) << Err();
  // Per file: the flushes, renames and folder flushes in the order made.
  std::vector<std::string> steps;
  for (const oq::testing::FileCallInfo& call : files.Log()) {
    if (call.call == oq::testing::FileCall::kFlush)
      steps.push_back(call.name == "web" ? "flush web" : "flush temporary of " + call.name.substr(0, 10));
    if (call.call == oq::testing::FileCall::kRename) steps.push_back("rename to " + call.to);
  }
  std::vector<std::string> expected;
  for (const char* n : {"1", "2", "3"})
    expected.insert(expected.end(), {std::string("flush temporary of web/.set-") + n,
                                     std::string("rename to web/set-") + n + ".jpz", "flush web"});
  EXPECT_EQ(steps, expected);
}

// An export killed at any step of its second file leaves the first whole and
// at most a temporary of the second; the next export there clears it away
// and writes them all.
TEST_F(MakeExport, WhatAKilledExportLeftIsClearedByTheNext) {
  const puzzle::AcrosticRecord one = oq::testing::MakeAcrostic({"ONE A", "B ONE", "ONE C"});
  const puzzle::AcrosticRecord two = oq::testing::MakeAcrostic({"TWO A", "B TWO", "TWO C"});
  WriteBytes("set.OQL", PuzzleFileOf("Someone", {one, two, one}));
  using oq::testing::FileCall;
  for (const FileCall killedAt : {FileCall::kCreate, FileCall::kWrite, FileCall::kFlush, FileCall::kRename}) {
    SCOPED_TRACE(oq::testing::FileCallName(killedAt));
    std::filesystem::remove_all("web");
    std::filesystem::create_directory("web");
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      oq::testing::FaultyFiles files;
      files.before = [killedAt](const oq::testing::FileCallInfo& call) {
        if (call.call == killedAt && call.name.find("set-2") != std::string::npos) ::raise(SIGKILL);
      };
      Make({"--export", "jpz", "set.OQL", "-o", "web"});
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the export was not killed";
    std::vector<std::string> temporaries;
    for (const std::string& name : EntriesOf("web"))
      if (name != "set-1.jpz") temporaries.push_back(name);
    EXPECT_EQ(TextOf("web/set-1.jpz"), JpzDocument(one, "Someone"));
    // Killed as it is made, the temporary may not be there yet.
    EXPECT_EQ(temporaries.size(), killedAt == FileCall::kCreate ? temporaries.size() : 1u);
    ASSERT_LE(temporaries.size(), 1u);
    for (const std::string& name : temporaries) EXPECT_TRUE(platform::IsTemporaryName("web/" + name, "web/set-2.jpz")) << name;

    EXPECT_EQ(Make({"--export", "jpz", "set.OQL", "-o", "web"}), 0) << Err();
    EXPECT_EQ(EntriesOf("web"), (std::vector<std::string>{"set-1.jpz", "set-2.jpz", "set-3.jpz"}));
    EXPECT_EQ(TextOf("web/set-2.jpz"), JpzDocument(two, "Someone"));
  }
}

// --- The files as an independent parser reads them ---

std::string Json(const std::string& utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

bool IsLetter(uint8_t ch) { return ch >= 'A' && ch <= 'Z'; }

// The filler row's characters, one for each blank square of the grid: the
// hidden phrase as the creator stores it.
std::string FillerPhrase(const puzzle::AcrosticRecord& record) {
  std::string phrase;
  for (int r = 1; r <= record.rows; ++r)
    for (int c = 1; c <= record.columns; ++c)
      if (record.cell(c, r).answer == ' ' && phrase.size() < record.fillerRow.size())
        phrase += static_cast<char>(record.fillerRow[phrase.size()].answer);
  return phrase;
}

// What the parser must find in `file`, from the record's own fields: every
// pool, grid and phrase cell, the letter squares of the quotation in reading
// order as the first word and those of `phrase` as the second, and the phrase
// nowhere in the file as text. With `solvable`, the record is the creator's,
// and what a solver leaves over in the pools is the phrase's letters and
// nothing else.
std::string Expectation(const std::string& file, const puzzle::AcrosticRecord& record, const std::string& author,
                        const std::string& phrase, bool solvable) {
  const int columns = record.columns, rows = record.rows;
  std::ostringstream cells;
  const char* comma = "";
  auto cell = [&](int x, int y, const char* kind, uint8_t ch) {
    cells << comma << "{\"x\":" << x << ",\"y\":" << y << ",\"kind\":\"" << kind
          << "\",\"text\":" << Json(platform::Cp437ToUtf8(std::string(1, static_cast<char>(ch)))) << "}";
    comma = ",";
  };
  std::string words[2];
  auto square = [&](int x, int y, uint8_t ch, std::string& word) {
    if (ch == ' ') {
      cell(x, y, "block", ch);
    } else if (IsLetter(ch)) {
      cell(x, y, "letter", ch);
      word += std::string(word.empty() ? "" : ",") + "[" + std::to_string(x) + "," + std::to_string(y) + "]";
    } else {
      cell(x, y, "given", ch);
    }
  };
  // Each pool's letters in their order, at the bottom of the pool rows.
  std::vector<std::string> pools(static_cast<std::size_t>(columns));
  for (int c = 1; c <= columns; ++c)
    for (int k = 1; k <= rows; ++k)
      if (IsLetter(record.cell(c, 4 + k).answer))
        pools[static_cast<std::size_t>(c - 1)] += static_cast<char>(record.cell(c, 4 + k).answer);
  for (int k = 1; k <= rows; ++k)
    for (int c = 1; c <= columns; ++c) {
      const std::string& pool = pools[static_cast<std::size_t>(c - 1)];
      const int above = rows - static_cast<int>(pool.size());
      if (k <= above)
        cell(c, k, "void", ' ');
      else
        cell(c, k, "given", static_cast<uint8_t>(pool[static_cast<std::size_t>(k - above - 1)]));
    }
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= columns; ++c) square(c, rows + r, record.cell(c, r).answer, words[0]);
  // An empty row, then the phrase in rows of the grid's width, each centred.
  int height = 2 * rows;
  if (!phrase.empty()) {
    ++height;
    for (int c = 1; c <= columns; ++c) cell(c, height, "void", ' ');
    for (std::size_t i = 0; i < phrase.size(); i += static_cast<std::size_t>(columns)) {
      const std::string part = phrase.substr(i, static_cast<std::size_t>(columns));
      const int left = (columns - static_cast<int>(part.size())) / 2;
      ++height;
      for (int c = 1; c <= columns; ++c) {
        if (c <= left || c > left + static_cast<int>(part.size()))
          cell(c, height, "void", ' ');
        else
          square(c, height, static_cast<uint8_t>(part[static_cast<std::size_t>(c - left - 1)]), words[1]);
      }
    }
  }

  const std::string description = platform::Cp437ToUtf8(record.description.str());
  const std::string sentence = platform::Cp437ToUtf8(record.completionSentence.str());
  std::ostringstream json;
  json << "{\"file\":" << Json(file) << ",\"title\":" << Json(description)
       << ",\"creator\":" << Json(platform::Cp437ToUtf8(author)) << ",\"sentence\":" << Json(sentence)
       << ",\"rows\":" << rows << ",\"width\":" << columns << ",\"height\":" << height << ",\"cells\":["
       << cells.str() << "],\"words\":[";
  comma = "";
  for (int w = 0; w < 2; ++w) {
    if (words[w].empty()) continue;
    json << comma << "{\"cells\":[" << words[w] << "],\"clue\":" << Json(w == 0 ? description : sentence)
         << ",\"phrase\":" << (w == 1 ? "true" : "false") << "}";
    comma = ",";
  }
  const bool spelt = phrase.size() > 3 && phrase.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos;
  std::string leftOver;
  for (char ch : phrase)
    if (IsLetter(static_cast<uint8_t>(ch))) leftOver += ch;
  json << "],\"absent\":[" << (spelt ? Json(phrase) : "") << "],\"leftOver\":" << (solvable ? Json(leftOver) : "null")
       << "}";
  return json.str();
}

class ExportedFilesParsed : public MakeExport {
 protected:
  void SetUp() override {
    modules_ = std::string(OQ_BINARY_DIR) + "/jpz-check/node_modules";
    if (std::system("command -v node >/dev/null 2>&1") != 0) GTEST_SKIP() << "node is not installed";
    if (!std::filesystem::exists(modules_ + "/@xwordly/xword-parser/package.json"))
      GTEST_SKIP() << "the npm JPZ parser is not in " << modules_
                   << " (scripts/test.sh installs it where npm reaches its registry)";
  }
  // Runs the parser's checks on the expectations; its output on failure. A
  // module finds its packages from its own folder, so the script runs from
  // here, beside a link to the installed ones.
  void Check(const std::vector<std::string>& expectations) {
    std::string list;
    for (const std::string& e : expectations) list += (list.empty() ? "[" : ",\n") + e;
    std::ofstream("expected.json") << list << "]\n";
    std::filesystem::copy_file(std::string(OQ_SOURCE_DIR) + "/tests/make/jpz/check_jpz.mjs", "check_jpz.mjs");
    std::filesystem::create_directory_symlink(modules_, "node_modules");
    const std::string command = "node check_jpz.mjs expected.json >parsed.txt 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << TextOf("parsed.txt");
    EXPECT_NE(TextOf("parsed.txt").find(std::to_string(expectations.size()) + " files read, 0 differences"),
              std::string::npos)
        << TextOf("parsed.txt");
  }

 private:
  std::string modules_;
};

// The puzzle files the build makes and installs: the sample and the
// collection.
TEST_F(ExportedFilesParsed, EveryAcrosticThatComesWithTheGameReadsAsItsRecord) {
  std::vector<std::string> shipped;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(OQ_BINARY_DIR) + "/data"))
    if (entry.path().extension() == ".OQL") shipped.push_back(entry.path().string());
  ASSERT_FALSE(shipped.empty()) << "the build makes the puzzle files";
  std::vector<std::string> expectations;
  for (const std::string& file : shipped) {
    SCOPED_TRACE(file);
    ASSERT_EQ(Make({"--export", "jpz", file}), 0) << Err();
    const int count = static_cast<int>(ReadBytes(file).size() / puzzle::format::kAcrosticSize) - 1;
    ASSERT_GT(count, 0);
    const std::string author = Record(file, 0).description.str();
    for (int n = 1; n <= count; ++n) {
      const puzzle::AcrosticRecord record = Record(file, n);
      expectations.push_back(Expectation(JpzFileName(file, n), record, author, FillerPhrase(record), true));
    }
  }
  Check(expectations);
}

// Every byte a record can hold where the record check lets it through: the
// markup characters, control codes, a space and bytes above 127 in the
// texts, the author's name, the pools and the grid.
TEST_F(ExportedFilesParsed, AHostileRecordReadsAsItsRecord) {
  std::string wild = "<&>\"' ]]> &amp; <!-- ";
  for (int i = 0; wild.size() < 50; ++i) wild += static_cast<char>(i * 37 % 256);
  puzzle::AcrosticRecord record = testing::HostileAcrostic(wild);
  // Whatever the spread above gives, these stand in both the pools and the
  // grid: a blank square, a letter, the markup characters, 0 and 255.
  const char special[] = {' ', 'Q', '<', '&', '"', '\'', '>', '\0', '\xFF'};
  for (int i = 0; i < static_cast<int>(sizeof special); ++i) {
    record.cell(1 + i, 1 + i % 4).answer = static_cast<uint8_t>(special[i]);
    record.cell(20 + i, 5 + i % 4).answer = static_cast<uint8_t>(special[i]);
  }
  WriteBytes("wild.OQL", PuzzleFileOf(wild, {record}));
  ASSERT_EQ(Make({"--export", "jpz", "wild.OQL"}), 0) << Err();
  // Its filler row spells nothing, so the phrase is what the pools hold
  // beyond the grid, as --print --solution shows it.
  Check({Expectation("wild-1.jpz", record, wild.substr(0, 50), HiddenPhraseOf(record), false)});
}

}  // namespace
}  // namespace oq::make
