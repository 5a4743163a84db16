// The player's way in, on hand-made puzzle files in a scratch directory: the
// file list and its popup, the information box, the acrostic list and what it
// plays, an empty list, a damaged record and file names in other cases.
// What the player saw is taken at each key, when GetKey hands it over.
#include "player/puzzle_choice.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "platform/headless/headless_console.h"
#include "platform/text_output.h"
#include "puzzle/acrostic_record.h"
#include "puzzle/globals.h"
#include "puzzle/puzzle_file.h"
#include "test_records.h"
#include "tui/common.h"
#include "tui/keyboard.h"
#include "tui/windows.h"
#include "support/record_files.h"

namespace oq::player {
namespace {

using platform::HeadlessConsole;
using puzzle::AcrosticRecord;
using testing::MakeAcrostic;
using oq::testing::Bytes;

// The screen as CP437 rows 1..25 (index 0 unused).
using Screen = std::vector<std::string>;

AcrosticRecord Header(const std::string& author) {
  AcrosticRecord header;
  header.description = author;
  return header;
}

AcrosticRecord Clued(const std::string& clue) {
  return MakeAcrostic({"A STITCH IN", " TIME SAVES", " NINE MEN  "}, "PROVERBS", {}, clue);
}

using oq::testing::FileOf;

Bytes PuzzleOf(const std::string& author, const std::vector<std::string>& clues) {
  std::vector<AcrosticRecord> records{Header(author)};
  for (const std::string& clue : clues) records.push_back(Clued(clue));
  return FileOf(records);
}

bool ScreenHas(const Screen& screen, const std::string& text) {
  for (const std::string& row : screen)
    if (row.find(text) != std::string::npos) return true;
  return false;
}

class PuzzleChoiceTest : public oq::testing::ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    platform::Crt().Reset();
    tui::InitKeysAndMouse();
    tui::InitWindows();
    tui::PrepareFooter();
    tui::keyProc = [this](uint8_t&) {
      seen.push_back(Capture());
      Screen attrs(26);
      for (int row = 1; row <= 25; ++row) attrs[row] = console.Attrs(1, row, 80);
      seenAttrs.push_back(attrs);
    };
  }
  void TearDown() override {
    tui::InitKeysAndMouse();
    puzzle::ClosePuzzleFile();
    // The shared puzzle state goes back to how a fresh run finds it, so that
    // no test sees an author another one opened.
    puzzle::WorkingRecord() = puzzle::AcrosticRecord{};
    puzzle::CurrentAuthorName().clear();
    ScratchDirTest::TearDown();
  }

  Screen Capture() const {
    Screen s(26);
    for (int row = 1; row <= 25; ++row) s[row] = console.Bytes(1, row, 80);
    return s;
  }
  // The text at a place of the screen seen at key k (0 = the first key read).
  std::string SeenAt(std::size_t k, int column, int row, int count) const {
    if (k >= seen.size()) return "<no key " + std::to_string(k) + ">";
    return seen[k][row].substr(column - 1, count);
  }
  // Rows 6.. of the acrostic list box as the player saw them at key k.
  std::vector<std::string> ListedAt(std::size_t k, int rows) const {
    std::vector<std::string> out;
    for (int i = 0; i < rows; ++i) {
      std::string text = SeenAt(k, 16, 6 + i, 50);
      out.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
    }
    return out;
  }

  // Each key comes a little after the one before, as typed: the player
  // discards type-ahead before every list, which would swallow keys that
  // were all waiting at once.
  void Press(uint8_t ch) { console.Char(ch, nextAt_ += 100); }
  void PressScan(uint8_t scan) { console.Scan(scan, nextAt_ += 100); }

  HeadlessConsole console;
  std::vector<Screen> seen;
  std::vector<Screen> seenAttrs;

 private:
  int64_t nextAt_ = 0;
};

TEST_F(PuzzleChoiceTest, NoPuzzleFileShowsThePopupAndReturnsAfterAKey) {
  WriteBytes("NOTES.TXT", Bytes(10, 'x'));
  Press(' ');
  RunPlayer();

  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(SeenAt(0, 26, 6, 30), " No Oquilane Files were found.");
  EXPECT_EQ(seenAttrs[0][6].substr(25, 30), std::string(30, '\x4E'));
  EXPECT_EQ(SeenAt(0, 29, 3, 23), "Choose an Oquilane file");
  EXPECT_EQ(tui::OpenWindowCount(), 0);
  EXPECT_FALSE(puzzle::PuzzleFileHandle().IsOpen());
  // The popup put back the title screen it covered.
  EXPECT_EQ(console.CharAt(26, 6), 178);
}

// Only what the file list would offer counts as a puzzle file: when nothing
// else matches, the popup comes instead of an empty list, and a link to a
// file elsewhere is not offered at all.
TEST_F(PuzzleChoiceTest, EntriesTheListWouldNotOfferGiveThePopup) {
  std::filesystem::create_directory("away");
  WriteBytes("away/ELSEWHERE.OQL", PuzzleOf("ANNE AUTHOR", {"CLUE ONE"}));
  const struct {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"a directory", [] { std::filesystem::create_directory("FOLDER.OQL"); }},
      {"a FIFO", [] { ASSERT_EQ(::mkfifo("PIPE.OQL", 0600), 0); }},
      {"a hidden file", [] { oq::testing::WriteFileBytes(".HIDDEN.OQL", PuzzleOf("ANNE AUTHOR", {"CLUE"})); }},
      {"a link to a puzzle file elsewhere", [] { std::filesystem::create_symlink("away/ELSEWHERE.OQL", "LINK.OQL"); }},
      {"a link to nothing", [] { std::filesystem::create_symlink("away/NONE.OQL", "DANGLING.OQL"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    seen.clear();
    Press(' ');
    RunPlayer();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(SeenAt(0, 26, 6, 30), " No Oquilane Files were found.");
    EXPECT_FALSE(puzzle::PuzzleFileHandle().IsOpen());
    for (const auto& entry : std::filesystem::directory_iterator("."))
      if (entry.path().filename() != "away") std::filesystem::remove(entry.path());
  }
}

TEST_F(PuzzleChoiceTest, ChoosePuzzleFileWithoutMatchIsEmpty) {
  Press(27);
  std::string fullName = "stale";
  EXPECT_EQ(ChoosePuzzleFile("*.OQL", &fullName), "");
  EXPECT_EQ(fullName, "");
  EXPECT_EQ(SeenAt(0, 26, 6, 30), " No Oquilane Files were found.");
}

TEST_F(PuzzleChoiceTest, EscInTheFileListOpensNothing) {
  WriteBytes("SET.OQL", PuzzleOf("ANNE AUTHOR", {"CLUE ONE"}));
  Press(27);
  RunPlayer();

  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(SeenAt(0, 36, 6, 3), "SET");
  EXPECT_FALSE(puzzle::PuzzleFileHandle().IsOpen());
  EXPECT_NE(puzzle::CurrentAuthorName(), "ANNE AUTHOR");
}

TEST_F(PuzzleChoiceTest, ThreeAcrosticsInfoListAndTheSecondIsPlayed) {
  Bytes file = PuzzleOf("ANNE AUTHOR", {"CLUE ONE", "CLUE TWO", "CLUE THREE"});
  WriteBytes("SET.OQL", file);
  Press(13);       // the only file
  Press('x');      // any key after the information box
  PressScan(80);   // Down to the second clue
  Press(13);       // play it
  Press(27);       // leave the play loop at once
  Press(27);       // leave the list
  RunPlayer();

  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(SeenAt(1, 26, 13, 27), "and contains 3 Acrostic(s).");
  EXPECT_NE(SeenAt(1, 20, 11, 40).find("ANNE AUTHOR"), std::string::npos);
  EXPECT_EQ(SeenAt(2, 32, 3, 18), "Choose an Acrostic");
  EXPECT_EQ(ListedAt(2, 3), (std::vector<std::string>{"CLUE ONE", "CLUE TWO", "CLUE THREE"}));
  EXPECT_EQ(seen[2][9][15], '\xCD') << "the box ends after three entries";
  // In the play loop the board shows record 2's clue and no list.
  EXPECT_TRUE(ScreenHas(seen[4], "CLUE TWO"));
  EXPECT_FALSE(ScreenHas(seen[4], "CLUE ONE"));
  // Esc in the play loop leads back to a fresh list, Esc there ends the player.
  EXPECT_EQ(ListedAt(5, 3), (std::vector<std::string>{"CLUE ONE", "CLUE TWO", "CLUE THREE"}));
  EXPECT_FALSE(puzzle::PuzzleFileHandle().IsOpen());
  EXPECT_EQ(ReadBytes("SET.OQL"), file);
}

// The information box is written through the standard text output, which
// leaves the cursor after "Acrostic(s).", and the file list before it gives
// the cursor its normal shape back on leaving. Nothing is typed there: no
// cursor shows while the box waits, and the list after it has none either.
TEST_F(PuzzleChoiceTest, NoCursorShowsWithTheInformationBox) {
  WriteBytes("SET.OQL", PuzzleOf("ANNE AUTHOR", {"CLUE ONE"}));
  std::vector<platform::CursorShape> shapes;
  tui::keyProc = [&](uint8_t&) {
    seen.push_back(Capture());
    shapes.push_back(console.Shape());
  };
  Press(13);  // the only file
  Press('x');  // after the information box
  Press(27);
  RunPlayer();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(SeenAt(1, 26, 13, 27), "and contains 1 Acrostic(s).");
  EXPECT_EQ(shapes, std::vector<platform::CursorShape>(3, platform::CursorShape::Hidden));
}

TEST_F(PuzzleChoiceTest, HeaderOnlyFileListsNothingAndEnterPlaysNothing) {
  Bytes file = PuzzleOf("ANNE AUTHOR", {});
  WriteBytes("EMPTY.OQL", file);
  Press(13);
  Press('x');
  Press(13);  // Enter in the empty list
  Press(27);
  RunPlayer();

  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(SeenAt(1, 26, 13, 27), "and contains 0 Acrostic(s).");
  EXPECT_EQ(ListedAt(2, 1), std::vector<std::string>{""});
  // After Enter the list is still up, with the same title.
  EXPECT_EQ(SeenAt(3, 32, 3, 18), "Choose an Acrostic");
  EXPECT_NE(seen[3][5].find("Oquilane"), std::string::npos);
  EXPECT_FALSE(puzzle::PuzzleFileHandle().IsOpen());
  EXPECT_EQ(ReadBytes("EMPTY.OQL"), file);
  // The key hook it found is back in place.
  uint8_t code = 0;
  tui::keyProc(code);
  EXPECT_EQ(seen.size(), 5u);
}

// The click that closes the information box is still held when the list of
// acrostics opens; it must not choose the first one as well.
TEST_F(PuzzleChoiceTest, ClickThatClosesTheInformationBoxChoosesNothing) {
  WriteBytes("SET.OQL", PuzzleOf("ANNE AUTHOR", {"CLUE ONE", "CLUE TWO"}));
  console.SetMousePresent(true);
  auto watch = tui::keyProc;  // InitKeysAndMouse puts back a hook that does nothing
  tui::InitKeysAndMouse();
  tui::keyProc = watch;
  Press(13);  // the only file
  console.MouseButton(platform::kLeftButton, true, 300);
  console.MouseButton(platform::kLeftButton, false, 700);
  console.Char(27, 900);
  RunPlayer();
  EXPECT_EQ(seen.size(), 3u) << "file list, information box, acrostic list: nothing was played";
  EXPECT_EQ(SeenAt(2, 32, 3, 18), "Choose an Acrostic");
  EXPECT_TRUE(console.ScriptEmpty());
}

TEST_F(PuzzleChoiceTest, DamagedRecordIsRefusedAndTheListComesBack) {
  AcrosticRecord bad = Clued("CLUE TWO");
  bad.rows = 9;
  Bytes file = FileOf({Header("ANNE AUTHOR"), Clued("CLUE ONE"), bad});
  WriteBytes("SET.OQL", file);
  Press(13);
  Press('x');
  PressScan(80);
  Press(13);  // the damaged one
  Press(' ');  // away with the popup
  Press(27);
  RunPlayer();

  ASSERT_EQ(seen.size(), 6u);
  std::string text = DamagedRecordText(2);
  EXPECT_EQ(text, " Acrostic 2 is damaged and cannot be played. ");
  EXPECT_TRUE(ScreenHas(seen[4], text));
  EXPECT_EQ(ListedAt(5, 2), (std::vector<std::string>{"CLUE ONE", "CLUE TWO"}));
  EXPECT_EQ(tui::OpenWindowCount(), 0);
  EXPECT_EQ(ReadBytes("SET.OQL"), file);
}

// A name found on disk is opened as spelt there, whatever the case of its
// extension, and a second dot does not cut it short.
TEST_F(PuzzleChoiceTest, FileOpensWithTheNameItHasOnDisk) {
  for (const std::string name : {"classics.oql", "Mixed.Oql", "two.dots.OQL"}) {
    SCOPED_TRACE(name);
    WriteBytes(name, PuzzleOf("CASE AUTHOR", {"ONLY CLUE"}));
    seen.clear();
    Press(13);
    Press('x');
    Press(27);
    RunPlayer();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(SeenAt(1, 26, 13, 27), "and contains 1 Acrostic(s).");
    EXPECT_EQ(ListedAt(2, 1), std::vector<std::string>{"ONLY CLUE"});
    EXPECT_EQ(puzzle::PuzzleFileHandle().Name(), name);
    std::filesystem::remove(name);
  }
}

TEST_F(PuzzleChoiceTest, TwoHundredAcrosticsAreAllOffered) {
  std::vector<std::string> clues;
  for (int i = 1; i <= 200; ++i) clues.push_back("CLUE " + std::to_string(i));
  WriteBytes("BIG.OQL", PuzzleOf("ANNE AUTHOR", clues));
  ASSERT_TRUE(puzzle::OpenPuzzleFile("BIG.OQL"));
  PressScan(79);  // End
  Press(13);
  EXPECT_EQ(ChooseAcrosticToPlay(), 200);
  EXPECT_EQ(SeenAt(1, 16, 16, 9), "CLUE 200 ");
}

}  // namespace
}  // namespace oq::player
