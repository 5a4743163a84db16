// The list chooser: box geometry, paging as seen on the screen after every
// key, the mouse, and lists that are empty or shorter than the caller claims.
#include "tui/list_chooser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless_console.h"
#include "platform/text_output.h"
#include "tui/keyboard.h"
#include "tui/windows.h"

namespace oq::tui {
namespace {

using platform::Crt;
using platform::HeadlessConsole;

// Gives a vector of the full kListEntries size in which just the first n entries have text, so a
// test can tell the count it passes from the size of the vector. The two-digit number keeps each
// text at 8 characters, "Entry 07", which EntryNumberAt depends on; n must not exceed
// kListEntries.
std::vector<ListEntry> Numbered(int n) {
  std::vector<ListEntry> entries(kListEntries);
  for (int i = 1; i <= n; ++i) {
    char text[24];
    std::snprintf(text, sizeof text, "Entry %02d", i);
    entries[i - 1].SetText(text);
  }
  return entries;
}

// What the page shows: the number of the entry on the first row and of the
// highlighted one (0 when nothing is highlighted).
struct Page {
  int top, current;
  bool operator==(const Page& o) const { return top == o.top && current == o.current; }
};
// GoogleTest prints a failed comparison through this operator, so a paging failure names both
// entry numbers.
std::ostream& operator<<(std::ostream& os, const Page& p) {
  return os << "{top " << p.top << ", current " << p.current << "}";
}

class ListChooserTest : public ::testing::Test {
 protected:
  // The text state, the key hook and the window state are globals that outlive a test, so they are
  // set up again here. The console member already exists by then, since members are built before
  // SetUp runs.
  void SetUp() override {
    Crt().Reset();
    InitKeysAndMouse();
    InitWindows();
  }
  // The hooks set by these tests capture the fixture or locals of the test body by reference.
  // Putting an empty hook back keeps a later key read from calling into destroyed objects.
  void TearDown() override { keyProc = [](uint8_t&) {}; }

  // Reads the screen and not the list, so it checks what was really drawn: 8 cells holding "Entry
  // 12" give 12. A blank row or other text gives 0, which stands for no entry.
  int EntryNumberAt(int column, int row) {
    std::string text = console.Bytes(column, row, 8);
    if (text.compare(0, 6, "Entry ") != 0) return 0;
    return std::stoi(text.substr(6));
  }
  // Records the page as it stands each time a key is about to be acted on.
  void RecordPages(int column, int rows) {
    // The hook runs before a key takes effect, so pages[0] is the page as first drawn and pages[i]
    // is the page left by the i-th key. The top entry is read from row 6, the first row inside the
    // box, and the current one from the row whose attribute is 0x4E.
    keyProc = [this, column, rows](uint8_t&) {
      Page p{EntryNumberAt(column, 6), 0};
      for (int r = 6; r < 6 + rows; ++r)
        if (console.AttrAt(column, r) == 0x4E) p.current = EntryNumberAt(column, r);
      pages.push_back(p);
      shapes.push_back(console.Screen().Shape());
    };
  }

  HeadlessConsole console;
  std::vector<Page> pages;
  std::vector<platform::CursorShape> shapes;
};

struct PagingCase {
  const char* name;
  int count;
  std::vector<uint8_t> scans;  // scan codes, then Enter
  std::vector<Page> after;     // the page after each key
  int result;
};

void PrintTo(const PagingCase& c, std::ostream* os) { *os << c.name; }

// Joins the plain fixture to a parameter, so TEST_P gets RecordPages and the console while TEST_F
// tests can go on using ListChooserTest by itself.
class ListPagingTest : public ListChooserTest, public ::testing::WithParamInterface<PagingCase> {};

// Plain scan codes as console.Scan takes them. The kKey codes of the keyboard have 128 added for
// such keys and would not fit here.
constexpr uint8_t kHome = 71, kUp = 72, kPgUp = 73, kEnd = 79, kDown = 80, kPgDn = 81;

TEST_P(ListPagingTest, PageAfterEachKey) {
  const PagingCase& c = GetParam();
  std::vector<ListEntry> entries = Numbered(c.count);
  // The whole script is queued before the call, because ChooseFromList does not return until a key
  // or button ends it. The closing Enter makes the result equal the current entry of the last
  // page.
  for (uint8_t scan : c.scans) console.Scan(scan);
  console.Char(13);
  RecordPages(16, 11);
  EXPECT_EQ(ChooseFromList(entries, "Oquilane", 50, c.count), c.result);
  // Enter calls the hook as well, hence one page more than there are keys. This is an ASSERT
  // because the loop below indexes pages and would run past its end if the chooser had returned
  // early.
  ASSERT_EQ(pages.size(), c.after.size() + 1);
  EXPECT_EQ(pages[0], (Page{1, 1}));
  for (std::size_t i = 0; i < c.after.size(); ++i)
    EXPECT_EQ(pages[i + 1], c.after[i]) << "after key " << i + 1;
}

// The round brackets matter: they ask for n copies of scan, where braces would make a vector of
// the two values.
std::vector<uint8_t> Repeat(uint8_t scan, int n) { return std::vector<uint8_t>(n, scan); }

// A page is 11 rows. PgDn adds 11 to the current entry and puts it on the last row: from 1 it goes
// to 12 with top 12 - 10 = 2, then to 23 with top 13, and from there it is held at 30 with top 20.
// PgUp takes 11 off, and an entry above the page becomes its top: 30 gives {19, 19}. Near the
// start it is held at 1, as 3 - 11 shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListPagingTest,
    ::testing::Values(
        PagingCase{"PgDnPgUpEnd", 30, {kPgDn, kPgUp, kEnd}, {{2, 12}, {1, 1}, {20, 30}}, 30},
        PagingCase{"PgDnToTheEnd", 30, {kPgDn, kPgDn, kPgDn, kPgUp}, {{2, 12}, {13, 23}, {20, 30}, {19, 19}}, 19},
        PagingCase{"PgDnFromOneBeforeTheEnd", 30, {kEnd, kPgUp, kPgDn}, {{20, 30}, {19, 19}, {20, 30}}, 30},
        PagingCase{"PgUpNearTheStart", 30, {kDown, kDown, kPgUp}, {{1, 2}, {1, 3}, {1, 1}}, 1},
        PagingCase{"HomeFromTheEnd", 30, {kEnd, kHome}, {{20, 30}, {1, 1}}, 1},
        PagingCase{"UpAtTheFirstEntry", 30, {kUp}, {{1, 1}}, 1},
        PagingCase{"UpWithinThePage", 30, {kPgDn, kUp, kUp}, {{2, 12}, {2, 11}, {2, 10}}, 10},
        PagingCase{"UpScrollsBack", 30, {kEnd, kPgUp, kUp}, {{20, 30}, {19, 19}, {18, 18}}, 18},
        PagingCase{"ShortListEndAndDown", 5, {kEnd, kDown, kPgDn, kPgUp}, {{1, 5}, {1, 5}, {1, 5}, {1, 1}}, 1},
        PagingCase{"TwelveEntriesPgDn", 12, {kPgDn}, {{2, 12}}, 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListChooserTest, DownOnTheLastRowScrollsByOne) {
  std::vector<ListEntry> entries = Numbered(30);
  // Ten Downs take the highlight from entry 1 to entry 11 on row 16 without scrolling, and the
  // eleventh scrolls the page. The corner checked at row 17 shows that scrolling leaves the frame
  // in place.
  std::vector<uint8_t> scans = Repeat(kDown, 11);
  for (uint8_t scan : scans) console.Scan(scan);
  console.Char(13);
  RecordPages(16, 11);
  EXPECT_EQ(ChooseFromList(entries, "Oquilane", 50, 30), 12);
  EXPECT_EQ(pages[10], (Page{1, 11}));  // highlight on the last row
  EXPECT_EQ(pages[11], (Page{2, 12}));
  EXPECT_EQ(EntryNumberAt(16, 16), 12);
  EXPECT_EQ(console.CharAt(14, 17), 200);
}

// The box is centred on column 40 and reaches from left to left + width + 2, so width 50 gives 14
// to 66. Its bottom is row 6 plus the rows shown, at most 11: 5 entries end at row 11 and 30 at
// row 17. Texts start two columns right of the left edge.
struct GeometryCase {
  int width, count;
  int left, right, bottom, entryColumn;
};

TEST_F(ListChooserTest, BoxGeometry) {
  const GeometryCase cases[] = {
      {50, 5, 14, 66, 11, 16},
      {50, 30, 14, 66, 17, 16},
      {10, 5, 34, 46, 11, 36},
      {10, 30, 34, 46, 17, 36},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.width << ", count " << c.count);
    // Each case needs an untouched screen and an empty script. The console built here takes over
    // from the fixture's one, so the checks must read fresh and not console.
    HeadlessConsole fresh;
    std::vector<ListEntry> entries = Numbered(c.count);
    for (auto& e : entries) e.SetText(std::string(70, 'w'));  // cut to 60, shown to width
    fresh.Char(27);
    EXPECT_EQ(ChooseFromList(entries, "Title", c.width, c.count), 0);
    EXPECT_EQ(fresh.CharAt(c.left, 5), 201);
    EXPECT_EQ(fresh.CharAt(c.right, 5), 187);
    EXPECT_EQ(fresh.CharAt(c.left, c.bottom), 200);
    EXPECT_EQ(fresh.CharAt(c.right, c.bottom), 188);
    EXPECT_EQ(fresh.AttrAt(c.left, 5), 0x30);
    EXPECT_NE(fresh.CharAt(c.left, c.bottom + 1), 186);
    int rows = std::min(c.count, 11);
    EXPECT_EQ(fresh.Bytes(c.entryColumn, 6, c.width), std::string(c.width, 'w'));
    EXPECT_EQ(fresh.AttrAt(c.entryColumn, 6), 0x4E);
    EXPECT_EQ(fresh.AttrAt(c.entryColumn, 7), 0x70);
    EXPECT_EQ(fresh.Bytes(c.entryColumn, 5 + rows, c.width), std::string(c.width, 'w'));
    EXPECT_EQ(fresh.CharAt(c.entryColumn - 1, 6), ' ');  // the window's column 1 stays blank
    EXPECT_EQ(fresh.AttrAt(c.entryColumn - 1, 6), 0x70);
    EXPECT_EQ(fresh.CharAt(c.right, 6), 186);  // the right edge cuts the text
    // The title is centred in the top line, with the division rounding down. Width 50 gives 15 +
    // 47 / 2 = 38 and width 10 gives 35 + 7 / 2 = 38, so the five letters take columns 38 to 42 in
    // both boxes.
    int titleColumn = c.left + 1 + (c.right - c.left - 5) / 2;
    EXPECT_EQ(fresh.Bytes(titleColumn, 5, 5), "Title");
  }
}

TEST_F(ListChooserTest, HelpBoxAndTitleCut) {
  std::vector<ListEntry> entries = Numbered(3);
  console.Char(27);
  // With width 10 the box spans columns 34 to 46. The cut title has 12 characters from column 35,
  // so it runs through 46 and covers the top right corner, but column 47 stays blank.
  ChooseFromList(entries, std::string(20, 't'), 10, 3);
  EXPECT_EQ(console.CharAt(2, 22), 218);
  EXPECT_EQ(console.CharAt(79, 25), 217);
  EXPECT_EQ(console.AttrAt(2, 22), 0x1E);
  EXPECT_EQ(console.Bytes(13, 23, 55), " Use Arrow keys, End, Home, PgUp or PgDn keys to move. ");
  EXPECT_EQ(console.Bytes(13, 24, 58), " Use ENTER key to select or ESC to exit without choosing. ");
  EXPECT_EQ(console.AttrAt(13, 23), 0x30);
  EXPECT_EQ(console.AttrAt(3, 24), 0x30);
  EXPECT_EQ(console.Bytes(35, 5, 12), std::string(12, 't'));  // cut to width + 2
  EXPECT_EQ(console.CharAt(47, 5), ' ');
}

// The scripted Down or mouse moves put the highlight on entry 2 before the list is left, so a
// result of 2 proves that the current entry was returned and not simply the first. Esc and the
// right button give 0.
TEST_F(ListChooserTest, LeavingKeysAndTheStateLeftBehind) {
  struct {
    const char* name;
    bool mouse;
    std::function<void(HeadlessConsole&)> script;
    int result;
  } cases[] = {
      {"Enter", false, [](HeadlessConsole& c) { c.Scan(kDown); c.Char(13); }, 2},
      {"Esc", false, [](HeadlessConsole& c) { c.Scan(kDown); c.Char(27); }, 0},
      {"LeftButton", true, [](HeadlessConsole& c) { c.Scan(kDown); c.Click(platform::kLeftButton, 1000); }, 2},
      {"RightButton", true, [](HeadlessConsole& c) { c.Scan(kDown); c.Click(platform::kRightButton, 1000); }, 0},
      // The pointer is put back on its rest cell (40, 13) at every read: a
      // drift of more than one row is a move.
      {"MouseDownThenUp", true,
       [](HeadlessConsole& c) {
         // Successive positions differ by +3, +3 and -3 rows, so the highlight goes from 1 to 2,
         // to 3 and back to 2. The growing times keep the moves apart, so that each is read by
         // itself.
         c.MouseMove(40, 16);
         c.MouseMove(40, 19, 1000);
         c.MouseMove(40, 16, 2000);
         c.Char(13, 3000);
       },
       2},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessConsole fresh;
    fresh.SetMousePresent(c.mouse);
    // Has to follow SetMousePresent, so that the keyboard code is set up for a console with a
    // mouse. SetUp made the same call before this console existed.
    InitKeysAndMouse();
    std::vector<ListEntry> entries = Numbered(20);
    // Marks are set beyond the 20 entries in use too, so the checks below show both that the
    // chooser clears the marks in its range and that it stops there.
    for (auto& e : entries) e.marked = 1;
    c.script(fresh);
    shapes.clear();
    keyProc = [&](uint8_t&) { shapes.push_back(fresh.Screen().Shape()); };
    EXPECT_EQ(ChooseFromList(entries, "Oquilane", 50, 20), c.result);
    for (int n = 1; n <= 20; ++n) EXPECT_EQ(entries[n - 1].marked, 0) << "entry " << n;
    EXPECT_EQ(entries[20].marked, 1);  // beyond the count: not the chooser's
    for (auto shape : shapes) EXPECT_EQ(shape, platform::CursorShape::Hidden);
    EXPECT_EQ(fresh.Screen().Shape(), platform::CursorShape::Normal);
    const auto& w = Crt().Window();
    EXPECT_EQ(std::vector<int>({w.x1, w.y1, w.x2, w.y2}), std::vector<int>({1, 1, 80, 25}));
    EXPECT_TRUE(fresh.ScriptEmpty());
  }
}

// With width 50 the list box covers columns 14-66 and rows 5 to page + 6;
// its inside, columns 15-65 of rows 6 to page + 5, holds one entry a row.
TEST_F(ListChooserTest, ClickOnAVisibleEntryChoosesIt) {
  // Inside the box the entry is the page's top plus the row minus 6: row 8 on the first page is
  // entry 3, and row 6 after PgDn, with top 2, is entry 2. A click elsewhere picks nothing new and
  // acts on the current entry, which the earlier Down has made entry 2.
  struct {
    const char* name;
    int count;
    std::vector<uint8_t> scans;  // keys before the click
    int column, row;
    int result;
  } cases[] = {
      {"an entry's text", 30, {}, 20, 8, 3},
      {"the inside's first column", 30, {}, 15, 16, 11},
      {"the inside's last column", 30, {}, 65, 7, 2},
      {"the highlighted entry", 30, {kDown}, 30, 7, 2},
      {"on a scrolled page", 30, {kPgDn}, 20, 6, 2},
      {"the frame", 30, {kDown}, 14, 8, 2},
      {"the title line", 30, {kDown}, 40, 5, 2},
      {"below the last entry", 5, {kDown}, 20, 11, 2},
      {"the help box", 30, {kDown}, 30, 23, 2},
      {"an empty list's blank row", 0, {}, 20, 6, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessConsole fresh;
    fresh.SetMousePresent(true);
    InitKeysAndMouse();
    std::vector<ListEntry> entries = Numbered(c.count);
    for (uint8_t scan : c.scans) fresh.Scan(scan);
    fresh.ClickAt(c.column, c.row, 1000);
    EXPECT_EQ(ChooseFromList(entries, "Oquilane", 50, c.count), c.result);
    // The chosen entry is left highlighted where it was clicked.
    int highlighted = 0;
    // The text starts at column 16 and "Entry " takes six cells, so the two digits are at column
    // 22. For the empty list no row has the highlight attribute and the value stays 0, which is
    // also the result.
    for (int r = 6; r <= 16; ++r)
      if (fresh.AttrAt(16, r) == 0x4E) highlighted = std::stoi(fresh.Bytes(22, r, 2));
    EXPECT_EQ(highlighted, c.result);
  }
}

TEST_F(ListChooserTest, EmptyListChoosesNothing) {
  // A count of 0 must hold both for a vector without elements, where reading even the first entry
  // would be out of range, and for one with 200 blank entries.
  for (int size : {0, 200}) {
    SCOPED_TRACE(size);
    HeadlessConsole fresh;
    std::vector<ListEntry> entries(static_cast<std::size_t>(size));
    for (uint8_t scan : {kEnd, kPgDn, kDown, kUp, kPgUp, kHome, kEnd}) fresh.Scan(scan);
    fresh.Char(13);
    EXPECT_EQ(ChooseFromList(entries, "Files", 10, 0), 0);
    // One blank row; the screen around the box is untouched.
    EXPECT_EQ(fresh.CharAt(34, 7), 200);
    EXPECT_EQ(fresh.AttrAt(36, 6), 0x70);
    EXPECT_EQ(fresh.AttrAt(1, 1), 0x07);
    EXPECT_EQ(fresh.AttrAt(60, 10), 0x07);
  }
}

TEST_F(ListChooserTest, CountBeyondTheEntriesIsCut) {
  // Built by hand because Numbered returns the full size. Here the vector really ends after three
  // entries while the caller claims 30, so End has to stop at 3 and the box ends at row 6 + 3 = 9.
  std::vector<ListEntry> entries(3);
  for (int i = 0; i < 3; ++i) entries[i].SetText("Entry 0" + std::to_string(i + 1));
  console.Scan(kEnd);
  console.Char(13);
  EXPECT_EQ(ChooseFromList(entries, "Oquilane", 50, 30), 3);
  EXPECT_EQ(console.CharAt(14, 9), 200);  // a three-row box
}

}  // namespace
}  // namespace oq::tui
