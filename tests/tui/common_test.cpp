// Shared screen pieces: title frame and banner cells, the footer, the timed
// wait in virtual time, and the file helpers in a scratch directory.
#include "tui/common.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/file_names.h"
#include "platform/headless/headless_console.h"
#include "support/scratch_dir.h"
#include "platform/text_output.h"
#include "puzzle/globals.h"
#include "text/text_helpers.h"
#include "tui/cursor.h"
#include "tui/keyboard.h"
#include "tui/windows.h"

namespace oq::tui {
namespace {

namespace fs = std::filesystem;
using platform::Crt;
using platform::HeadlessConsole;
using platform::kLeftButton;
using platform::kRightButton;

// The headless console, noting the cursor's look each time the program
// waits, which is when a terminal shows it.
class ShapeWatchingConsole : public HeadlessConsole {
 public:
  void WaitForInput() override {
    shapes.push_back(Screen().Shape());
    HeadlessConsole::WaitForInput();
  }
  void Delay(int ms) override {
    shapes.push_back(Screen().Shape());
    HeadlessConsole::Delay(ms);
  }
  std::vector<platform::CursorShape> shapes;
};

class CommonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Crt().Reset();
    InitKeysAndMouse();
    InitWindows();
  }
  void WithMouse() {
    console.SetMousePresent(true);
    InitKeysAndMouse();
  }
  ShapeWatchingConsole console;
};

// A scratch current directory, removed afterwards.
class CommonFileTest : public CommonTest {
 protected:
  // The name is relative, so the file lands in the scratch current directory. The temporary stream
  // closes at the end of the statement, so the file is on disk before the next call looks for it.
  static void Touch(const std::string& name) { std::ofstream(name) << "x"; }
  oq::testing::ScratchDir scratch_;
};

TEST_F(CommonTest, TitleFrameShortAndShaded) {
  // Left narrowed by an earlier screen: the frame still covers the screen.
  Crt().SetWindow(10, 10, 20, 20);
  // The first number sets the height: 1 puts the bottom line on row 23, 2 on row 24. The second
  // sets the filling: 2 gives shading in 0x01, 1 gives blanks in 0x1E, as the next test shows.
  DrawTitleFrame("T", 1, 2);
  EXPECT_EQ(console.CharAt(1, 1), 201);
  EXPECT_EQ(console.CharAt(80, 1), 187);
  EXPECT_EQ(console.CharAt(1, 23), 200);
  EXPECT_EQ(console.CharAt(80, 23), 188);
  EXPECT_EQ(console.CharAt(1, 12), 186);
  EXPECT_EQ(console.AttrAt(1, 23), 0x1F);
  EXPECT_EQ(console.AttrAt(40, 1), 0x1F);
  // Rows 2 and 22 and columns 2 and 79 touch the frame, so a filling one cell short on a side
  // shows up here.
  for (int row : {2, 12, 22})
    for (int col : {2, 40, 79}) {
      EXPECT_EQ(console.CharAt(col, row), 178) << col << "," << row;
      EXPECT_EQ(console.AttrAt(col, row), 0x01) << col << "," << row;
    }
  for (int row : {24, 25})
    for (int col : {1, 40, 80}) {
      EXPECT_EQ(console.CharAt(col, row), ' ');
      // The mask keeps the background bits only; the foreground of a blank cannot be seen and is
      // left open.
      EXPECT_EQ(console.AttrAt(col, row) & 0x70, 0) << "background of " << col << "," << row;
    }
  // The narrow window set above is not restored. Callers get the full screen and yellow on blue to
  // go on writing.
  const auto& w = Crt().Window();
  EXPECT_EQ(std::vector<int>({w.x1, w.y1, w.x2, w.y2}), std::vector<int>({1, 1, 80, 25}));
  EXPECT_EQ(Crt().Attr(), 0x1E);
}

TEST_F(CommonTest, TitleFrameTallAndPlain) {
  DrawTitleFrame("", 2, 1);
  EXPECT_EQ(console.CharAt(1, 24), 200);
  EXPECT_EQ(console.CharAt(80, 24), 188);
  EXPECT_EQ(console.Bytes(2, 1, 78), std::string(78, '\xCD'));  // empty title: top line whole
  EXPECT_EQ(console.CharAt(2, 2), ' ');
  EXPECT_EQ(console.AttrAt(2, 2), 0x1E);
  EXPECT_EQ(console.AttrAt(79, 23), 0x1E);
  EXPECT_EQ(console.AttrAt(40, 25) & 0x70, 0);
}

// A title of 32 leaves 48 of the 80 columns, 24 on each side, so it fills columns 25 to 56 and the
// line goes on at 24 and 57.
TEST_F(CommonTest, TitleFrameCentresAndCutsTitle) {
  std::string title(32, 'a');
  DrawTitleFrame(title, 1, 1);
  EXPECT_EQ(console.CharAt(24, 1), 205);
  EXPECT_EQ(console.Bytes(25, 1, 32), title);
  EXPECT_EQ(console.CharAt(57, 1), 205);

  std::string longTitle;
  for (int i = 0; i < 100; ++i) longTitle += static_cast<char>('0' + i % 10);
  DrawTitleFrame(longTitle, 1, 1);
  // The cut comes at 79 characters, not 78: the text runs from column 2 to column 80 and covers
  // the right corner, while the left corner stays.
  EXPECT_EQ(console.Bytes(2, 1, 79), longTitle.substr(0, 79));
  EXPECT_EQ(console.CharAt(1, 1), 201);
}

TEST_F(CommonTest, BannerOverShadedBackground) {
  DrawBanner(kMakerBanner);
  EXPECT_EQ(console.CharAt(1, 1), 201);
  EXPECT_EQ(console.CharAt(80, 3), 188);
  EXPECT_EQ(console.AttrAt(1, 1), 0x0F);
  // The text is 22 characters, and 28 blanks on each side make the 78 cells between the side
  // lines. The blanks carry the banner's colour too, as the checks of columns 2 and 79 show.
  std::string line = std::string(28, ' ') + "* * *  MEROVANE  * * *" + std::string(28, ' ');
  EXPECT_EQ(console.Bytes(2, 2, 78), line);
  EXPECT_EQ(console.AttrAt(2, 2), 0x4F);
  EXPECT_EQ(console.AttrAt(79, 2), 0x4F);
  EXPECT_EQ(console.CharAt(1, 4), 178);
  EXPECT_EQ(console.AttrAt(80, 23), 0x01);
  EXPECT_EQ(console.CharAt(1, 24), ' ');
  EXPECT_EQ(console.AttrAt(1, 24) >> 4, 1);  // cleared in the blue background
  EXPECT_EQ(Crt().Attr() >> 4, 1);
}

TEST_F(CommonTest, FooterRows) {
  // Any start value other than 3 will do; it proves that PrepareFooter itself writes the
  // threshold.
  mouseXThreshold = 1;
  PrepareFooter();
  EXPECT_EQ(mouseXThreshold, 3);
  DrawStatusLine();
  std::string top = console.Bytes(1, 24, 80);
  // The row is trimmed to its bare text so that its length and left margin can be checked without
  // fixing the wording. A text of 41, for example, must start after 19 blanks and leave 20 on the
  // right.
  std::string text = top.substr(top.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  EXPECT_LE(text.size(), 41u);
  EXPECT_NE(text.find("Oquilane"), std::string::npos);
  std::size_t lead = top.find_first_not_of(' ');
  EXPECT_EQ(lead, (80 - text.size()) / 2);  // centred, odd surplus right
  std::string bottom = console.Bytes(1, 25, 80);
  // The bottom text starts in column 2, and columns 79 and 80 stay blank.
  EXPECT_EQ(bottom[0], ' ');
  EXPECT_NE(bottom[1], ' ');
  EXPECT_EQ(bottom.substr(78), "  ");
  for (int col = 1; col <= 80; ++col) {
    EXPECT_EQ(console.AttrAt(col, 24), 0x07);
    EXPECT_EQ(console.AttrAt(col, 25), 0x07);
  }
}

TEST_F(CommonTest, RightButtonPressedReportsOnceAndResets) {
  WithMouse();
  console.Click(kRightButton);
  console.KeyWaiting();  // delivers the click
  EXPECT_TRUE(RightButtonPressed());
  EXPECT_FALSE(RightButtonPressed());

  console.Click(kRightButton);
  console.KeyWaiting();
  // The second click has been delivered but not yet asked for; MouseReset must drop it, or it
  // would act on a later screen.
  MouseReset();
  EXPECT_FALSE(RightButtonPressed());
}

// One wait with at most one input: ms is the time asked for, at is when the input arrives, and
// expectEnd is the virtual time at which the wait must return.
struct WaitCase {
  const char* name;
  int32_t ms;
  bool mouse;
  enum Input { kNone, kKey, kExtendedKey, kRightClick, kLeftClick, kMove } input;
  int64_t at;
  int64_t expectEnd;
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

// CommonTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class WaitTest : public CommonTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTest, EndsOnTimeKeyOrRightButton) {
  const WaitCase& c = GetParam();
  if (c.mouse) WithMouse();
  switch (c.input) {
    case WaitCase::kNone:
      break;
    case WaitCase::kKey:
      console.Char('x', c.at);
      break;
    case WaitCase::kExtendedKey:
      console.Scan(59, c.at);
      break;
    case WaitCase::kRightClick:
      console.Click(kRightButton, c.at);
      break;
    case WaitCase::kLeftClick:
      console.Click(kLeftButton, c.at);
      break;
    case WaitCase::kMove:
      console.MouseMove(70, 20, c.at);
      break;
  }
  // This key lies far beyond the longest wait, so it can never end one. GetKey returning it also
  // shows that no click or move from the wait is reported afterwards.
  console.Char('n', 100000);  // the next key the program reads
  WaitKeyOrTimeout(c.ms);
  EXPECT_EQ(console.NowMs(), c.expectEnd);
  // The key that ended the wait is gone; the later one is still to come.
  EXPECT_EQ(GetKey(), 'n');
}

// The wait pauses in steps of 100 ms, looks after each one, and stops one step early: 2000 gives
// 19 steps and ends at 1900, while 199 gives none. A key at 550 is therefore seen at 600, and one
// already waiting at 0 is seen at 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaitTest,
    ::testing::Values(
        WaitCase{"NoInput", 2000, false, WaitCase::kNone, 0, 1900},
        WaitCase{"TwentySeconds", 20000, false, WaitCase::kNone, 0, 19900},
        WaitCase{"KeyOnAStep", 2000, false, WaitCase::kKey, 500, 500},
        WaitCase{"KeyBetweenSteps", 2000, false, WaitCase::kKey, 550, 600},
        WaitCase{"KeyAlreadyWaiting", 2000, false, WaitCase::kKey, 0, 100},
        WaitCase{"ExtendedKey", 2000, false, WaitCase::kExtendedKey, 300, 300},
        WaitCase{"OneStepOnly", 199, false, WaitCase::kNone, 0, 0},
        WaitCase{"Zero", 0, false, WaitCase::kNone, 0, 0},
        WaitCase{"Negative", -500, false, WaitCase::kNone, 0, 0},
        WaitCase{"RightButton", 2000, true, WaitCase::kRightClick, 700, 700},
        WaitCase{"LeftButtonIgnored", 2000, true, WaitCase::kLeftClick, 700, 1900},
        WaitCase{"MoveIgnored", 2000, true, WaitCase::kMove, 700, 1900},
        WaitCase{"KeyWithMouse", 2000, true, WaitCase::kKey, 800, 800}),
    [](const auto& info) { return std::string(info.param.name); });

// The right button that ends the wait is usually still down when the wait is
// over: it must not act a second time on the screen underneath.
TEST_F(CommonTest, TheButtonThatEndedTheWaitDoesNotActAgain) {
  WithMouse();
  // The button stays down from 700 to 1300, and the key at 1000 falls inside that hold. GetKey
  // must return the key and not a code for the held button.
  console.MouseButton(kRightButton, true, 700);
  console.Char('n', 1000);
  console.MouseButton(kRightButton, false, 1300);
  console.Click(kRightButton, 1500);
  WaitKeyOrTimeout(2000);
  EXPECT_EQ(console.NowMs(), 700);
  EXPECT_EQ(GetKey(), 'n');
  EXPECT_EQ(GetKey(), kMouseRightButton) << "pressed anew";
  // The new click comes at 1500, and GetKey pauses 200 ms after a button code.
  EXPECT_EQ(console.NowMs(), 1700);
}

// The waits of screens where nothing is typed show no cursor, whatever look
// the last field left it; once they end it has that look again.
TEST_F(CommonTest, WaitsWithoutAFieldShowNoCursor) {
  const struct {
    const char* wait;
    std::function<void()> run;
  } cases[] = {
      {"a key", [] { GetKeyOnce(); }},
      {"a key or a time", [] { WaitKeyOrTimeout(2000); }},
      {"a message", [] { PopupMessage(10, 5, 14, 4, 2, " A message. "); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wait);
    SetCursorShape('F');
    console.shapes.clear();
    console.Char('k', console.NowMs() + 500);
    c.run();
    EXPECT_TRUE(console.ScriptEmpty());
    ASSERT_FALSE(console.shapes.empty());
    EXPECT_EQ(console.shapes, std::vector<platform::CursorShape>(console.shapes.size(), platform::CursorShape::Hidden));
    EXPECT_EQ(console.Shape(), platform::CursorShape::Block);
  }
}

TEST_F(CommonTest, FlushKeyboardDropsTypeAhead) {
  console.Text("abc");
  console.Char('z', 1000);
  // Only keys already due are dropped. The flush does not wait for the one at 1000, which GetKey
  // still receives.
  FlushKeyboard();
  EXPECT_FALSE(console.KeyWaiting());
  EXPECT_EQ(GetKey(), 'z');
}

// FileExists answers for what the file list would offer, so that a caller
// never opens an empty list.
TEST_F(CommonFileTest, FileExistsSeesWhatTheFileListOffers) {
  EXPECT_FALSE(FileExists("*.oql"));
  Touch(".secret.oql");
  EXPECT_FALSE(FileExists("*.OQL"));
  fs::create_directory("folder.oqs");
  EXPECT_FALSE(FileExists("*.oqs"));
  EXPECT_FALSE(FileExists("FOLDER.OQS"));
  Touch("Words.Oql");
  // Case is ignored both in a plain name and in a pattern, although the disk spelling is mixed.
  EXPECT_TRUE(FileExists("words.oql"));
  EXPECT_TRUE(FileExists("*.OQL"));
  EXPECT_FALSE(FileExists("words.oqs"));
}

TEST_F(CommonFileTest, FileListHoldsOnlyOrdinaryFilesAndReturnsTheDiskSpelling) {
  Touch("Alpha.oql");
  Touch(".hidden.oql");
  Touch("notes.txt");
  fs::create_directory("dir.oql");
  // The keys are queued first because the list reads them while the call runs.
  console.Scan(80);  // Down
  console.Char(13);
  std::string full;
  std::string chosen = ChooseFileByWildcard("*.OQL", &full);
  // One entry: Down does nothing, and the entry is the stripped disk name.
  EXPECT_EQ(chosen, "Alpha");
  EXPECT_EQ(full, "Alpha.oql");
  // One entry gives a box of three rows, 5 to 7, with the name padded to ten cells in columns 36
  // to 45.
  EXPECT_EQ(console.Bytes(36, 6, 10), "Alpha     ");
  EXPECT_EQ(console.CharAt(34, 5), 201);  // width-10 box
  EXPECT_EQ(console.CharAt(46, 7), 188);
  EXPECT_EQ(console.Bytes(38, 5, 5), "Files");  // 35 + (12 - 5) / 2
}

TEST_F(CommonFileTest, FileListEscAndEmptyListGiveNothing) {
  Touch("one.oql");
  console.Char(27);
  // The old value shows that leaving with Esc clears the string and does not just leave it alone.
  std::string full = "stale";
  EXPECT_EQ(ChooseFileByWildcard("*.oql", &full), "");
  EXPECT_EQ(full, "");

  fs::create_directory("only_dir.oqs");
  console.Char(13);
  EXPECT_EQ(ChooseFileByWildcard("*.oqs", &full), "");
  EXPECT_EQ(full, "");
}

TEST_F(CommonFileTest, FileListNameWithTwoDots) {
  Touch("my.puzzle.oql");
  console.Char(13);
  std::string full;
  // The returned name is cut at the first dot, so it no longer leads back to the file; a caller
  // that opens the file needs the full name.
  EXPECT_EQ(ChooseFileByWildcard("*.oql", &full), "my");
  EXPECT_EQ(full, "my.puzzle.oql");
}

TEST_F(CommonFileTest, FileListStopsAt200) {
  for (int i = 0; i < 230; ++i) Touch("f" + std::to_string(i) + ".oql");
  std::vector<std::string> files = platform::FindOrdinaryFiles("*.oql");
  // This must stop the test on failure, since files[199] is read below. It also shows that the
  // limit of 200 belongs to the list and not to the search.
  ASSERT_EQ(files.size(), 230u);
  console.Scan(79);  // End
  console.Scan(80);  // Down past the end does nothing
  console.Char(13);
  EXPECT_EQ(ChooseFileByWildcard("*.oql"), text::StripExtension(files[199]));
}

TEST_F(CommonTest, FileInfoBox) {
  puzzle::CurrentAuthorName() = "Ada Byron";
  ShowFileInfo(12);
  EXPECT_EQ(console.CharAt(18, 8), 201);
  EXPECT_EQ(console.CharAt(62, 14), 188);
  EXPECT_EQ(console.AttrAt(18, 8), 0x70);
  EXPECT_EQ(console.Bytes(20, 9, 40), "   This Oquilane file was created by    ");
  // Nine letters in 40 cells leave 31 blanks, and the odd one goes to the right.
  EXPECT_EQ(console.Bytes(20, 11, 40), std::string(15, ' ') + "Ada Byron" + std::string(16, ' '));
  EXPECT_EQ(console.Bytes(26, 13, 28), "and contains 12 Acrostic(s).");
  EXPECT_EQ(console.AttrAt(26, 13), 0x70);
  EXPECT_EQ(console.AttrAt(53, 13), 0x70);
  EXPECT_EQ(Crt().Attr(), 0x70);
  // The author name is global and SetUp does not reset it, so it is cleared here for the tests
  // that follow.
  puzzle::CurrentAuthorName().clear();
}

}  // namespace
}  // namespace oq::tui
