// Auto mode: the word list, and F7 in virtual time: which squares fill in
// which order and when, the stop between words, the stopping key thrown away,
// mouse buttons that do not stop it, and the solved position saved after it.
#include "player/auto_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "play_fixture.h"
#include "player/play_loop.h"
#include "puzzle/globals.h"
#include "tui/keyboard.h"

namespace oq::player {
namespace {

using puzzle::WorkingRecord;

TEST(WordListTest, SplitsEveryRowAtEachBlank) {
  const std::vector<WordEntry> expected = {
      {1, 1, 1}, {6, 3, 1}, {2, 10, 1},             // A STITCH IN
      {0, 1, 2}, {4, 2, 2}, {5, 7, 2},              // _TIME SAVES
      {0, 1, 3}, {4, 2, 3}, {3, 7, 3}, {0, 11, 3}, {0, 12, 3},  // _NINE MEN__
  };
  EXPECT_EQ(BuildWordList(testing::ThreeRowAcrostic()), expected);
}

TEST(WordListTest, NeverMoreThanFortyEntries) {
  puzzle::AcrosticRecord record;
  record.columns = 38;
  record.rows = 4;
  for (auto& column : record.cells)
    for (auto& cell : column) cell.answer = ' ';
  EXPECT_EQ(BuildWordList(record).size(), kMaxWordEntries);
  record.columns = 300;  // damaged: still only the array's 38 columns
  record.rows = 40;
  EXPECT_EQ(BuildWordList(record).size(), kMaxWordEntries);
}

// Words of one to seven letters over three rows; row 3 starts with a blank.
puzzle::AcrosticRecord WordsAcrostic() {
  return testing::MakeAcrostic({"A BC DEFGHIJ", "KLMNO PQ R S", " TUV WXYZ AB"}, "SECRETLY");
}

// Shortest first, in list order within a length.
const std::vector<WordEntry> kFillOrder = {
    {1, 1, 1}, {1, 10, 2}, {1, 12, 2}, {2, 3, 1}, {2, 7, 2}, {2, 11, 3},
    {3, 2, 3}, {4, 6, 3},  {7, 6, 1},  {5, 1, 2},
};

struct Fill {
  int column, row;
  int64_t at;
  bool operator==(const Fill& o) const { return column == o.column && row == o.row && at == o.at; }
};

std::ostream& operator<<(std::ostream& os, const Fill& f) {
  return os << "(" << f.column << "," << f.row << " at " << f.at << ")";
}

// When each square of the words should take its character, F7 read at t0.
std::vector<Fill> ExpectedFills(const std::vector<WordEntry>& words, int64_t t0) {
  std::vector<Fill> fills;
  int64_t t = t0;
  for (const WordEntry& w : words) {
    for (int i = 1; i <= w.length; ++i)
      fills.push_back({w.startColumn + i - 1, w.row, t + 1000 * w.length + 500 + 200 * (i - 1)});
    t += 1200 * w.length + 500 + 500;
  }
  return fills;
}

class AutoModeTest : public testing::PlayTest {
 protected:
  // Logs the squares that took a character since the previous delay, at the
  // time of the delay that follows the move, and the end of the last delay.
  void WatchFills() {
    seen_ = std::vector<bool>(38 * 4, false);
    console.onDelay = [this](int64_t now, int ms) {
      const puzzle::AcrosticRecord& record = WorkingRecord();
      for (int r = 1; r <= record.rows; ++r)
        for (int c = 1; c <= record.columns; ++c) {
          const uint8_t shown = record.cell(c, r).shown;
          const bool filled = shown != ' ' && shown != puzzle::kBlankSquare;
          if (filled && !seen_[(c - 1) * 4 + r - 1]) fills_.push_back({c, r, now});
          seen_[(c - 1) * 4 + r - 1] = filled;
        }
      lastDelayEnd_ = now + ms;
      if (ms == 1000 && firstShow_.empty()) {
        firstShow_ = {ScreenAttr(1, 1), ScreenAttr(1, 7), ScreenAttr(1, 6), ScreenAttr(1, 5)};
        autoLine_ = console.Bytes(1, 25, 80);
        autoAttrs_ = console.Attrs(1, 25, 80);
      }
    };
  }
  std::vector<bool> seen_;
  std::vector<Fill> fills_;
  int64_t lastDelayEnd_ = 0;
  std::vector<uint8_t> firstShow_;
  std::string autoLine_, autoAttrs_;
};

TEST_F(AutoModeTest, FillsShortestWordsFirstAtItsPace) {
  OpenFileOf({WordsAcrostic()});
  // Letters placed by hand are discarded; practice mode survives.
  Keys({tui::kKeySpace, tui::kKeyUp, tui::kKeyF5, tui::kKeyF6, tui::kKeyF7});
  Key(tui::kKeyEsc, 60000);
  WatchFills();
  PlayAcrostic(1);
  console.onDelay = nullptr;

  EXPECT_EQ(fills_, ExpectedFills(kFillOrder, 0));
  EXPECT_EQ(lastDelayEnd_, 43600);  // 28 characters and 10 words: 28 x 1200 + 10 x 1000
  // While a word is shown: its square and the pool cell of its character
  // (column 1 reads A, K, blank over pool S, K, A) in yellow on red.
  EXPECT_EQ(firstShow_, (std::vector<uint8_t>{0x4E, 0x4E, 0x70, 0x70}));
  EXPECT_EQ(autoLine_, std::string(23, ' ') + "Press any key to exit Auto mode" + std::string(26, ' '));
  EXPECT_EQ(autoAttrs_, std::string(80, '\x30'));

  // Solved; the pools keep only the hidden phrase; cursor home; practice on.
  std::string left;
  const puzzle::AcrosticRecord& record = WorkingRecord();
  for (int c = 1; c <= 12; ++c)
    for (int r = 1; r <= 3; ++r) {
      const puzzle::Cell& g = record.cell(c, r);
      EXPECT_EQ(g.shown, g.answer == ' ' ? puzzle::kBlankSquare : g.answer) << c << "," << r;
      if (record.cell(c, 4 + r).shown != ' ') left += static_cast<char>(record.cell(c, 4 + r).shown);
    }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, "CEELRSTY");
  ExpectScreenMatchesRecord("after auto mode");
  EXPECT_EQ(ScreenAttr(1, 5), 0x4E);
  EXPECT_EQ(console.Attrs(28, 25, 5), std::string(5, '\x4E'));
  EXPECT_EQ(console.Bytes(33, 25, 10), "  F6-Cheat");  // the key line is back
}

// Every real sleep ends a little late; over a whole solve that must not add
// up. Each square still takes its character on time, give or take one late
// wake-up, and the solve ends when it was meant to.
TEST_F(AutoModeTest, LateWakeUpsDoNotAddUp) {
  OpenFileOf({WordsAcrostic()});
  Key(tui::kKeyF7);
  Key(tui::kKeyEsc, 60000);
  WatchFills();
  console.lateMs = 3;
  PlayAcrostic(1);
  console.onDelay = nullptr;
  console.lateMs = 0;

  const std::vector<Fill> expected = ExpectedFills(kFillOrder, 0);
  ASSERT_EQ(fills_.size(), expected.size());
  for (std::size_t i = 0; i < fills_.size(); ++i) {
    EXPECT_EQ(fills_[i].column, expected[i].column) << i;
    EXPECT_EQ(fills_[i].row, expected[i].row) << i;
    EXPECT_GE(fills_[i].at, expected[i].at) << i;
    EXPECT_LE(fills_[i].at, expected[i].at + 3) << i << ": late by " << fills_[i].at - expected[i].at;
  }
  const int64_t end = lastDelayEnd_ + 3;  // the last wait, woken late as well
  EXPECT_LE(std::abs(end - 43600), 20) << "designed to end at 43600, ended at " << end;
}

TEST_F(AutoModeTest, KeyDuringLongWordStopsAfterItAndIsThrownAway) {
  OpenFileOf({WordsAcrostic()});
  // DEFGHIJ runs from 27200 to 36100; the Space comes in the middle of it.
  Key(tui::kKeyF7);
  Key(tui::kKeySpace, 30000);
  Key(tui::kKeyEsc, 40000);
  WatchFills();
  PlayAcrostic(1);
  console.onDelay = nullptr;

  const std::vector<WordEntry> done(kFillOrder.begin(), kFillOrder.end() - 1);
  EXPECT_EQ(fills_, ExpectedFills(done, 0));
  EXPECT_EQ(lastDelayEnd_, 36600);  // the pause after DEFGHIJ, then no more
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(WorkingRecord().cell(c, 2).shown, ' ') << c;
  // Had the Space reached the loop it would have picked up the S in pool row
  // 5 of column 1.
  EXPECT_EQ(WorkingRecord().cell(1, 5).shown, 'S');
  EXPECT_EQ(ScreenChar(1, 5), 'S');
  EXPECT_EQ(console.NowMs(), 40000);
  ExpectScreenMatchesRecord("after stopping");
}

TEST_F(AutoModeTest, MouseButtonsDoNotStopIt) {
  OpenFileOf({WordsAcrostic()});
  WithMouse();
  Key(tui::kKeyF7);
  console.Click(platform::kLeftButton, 5000);
  console.Click(platform::kRightButton, 20000);
  Key(tui::kKeyEsc, 60000);
  WatchFills();
  PlayAcrostic(1);
  console.onDelay = nullptr;
  EXPECT_EQ(fills_, ExpectedFills(kFillOrder, 0));
}

// A button pressed while auto mode runs does nothing after it either: F7
// ends with nothing held and the board stays. A right click does not leave
// it (the F9 and Esc after it are read, and F9 saves the word filled).
TEST_F(AutoModeTest, ARightClickMeanwhileDoesNotLeaveTheBoardAfterIt) {
  OpenFileOf({WordsAcrostic()});
  WithMouse();
  Key(tui::kKeyF7);
  console.Click(platform::kRightButton, 1000);
  Key(tui::kKeySpace, 2000);  // auto mode stops after A
  Key(tui::kKeyF9, 5000);
  Key(tui::kKeyEsc, 6000);
  PlayAcrostic(1);
  EXPECT_TRUE(console.ScriptEmpty()) << "the board was left before F9";
  EXPECT_EQ(RecordIn(FileBytes(), 1).cell(1, 1).shown, 'A');
}

// Nor does a left click on a pool cell pick its letter up after auto mode.
TEST_F(AutoModeTest, ALeftClickMeanwhilePicksNothingUpAfterIt) {
  const puzzle::AcrosticRecord record = WordsAcrostic();
  OpenFileOf({record});
  WithMouse();
  Key(tui::kKeyF7);
  const puzzle::Cell& pool = record.cell(3, 5);
  console.ClickAt(pool.screenColumn, pool.screenRow, 1000);
  Key(tui::kKeySpace, 2000);
  int64_t escAt = 6000;
  Key(tui::kKeyEsc, escAt);
  uint8_t shownAtEsc = 0;
  tui::keyProc = [&](uint8_t& code) {
    if (code == tui::kKeyEsc) shownAtEsc = WorkingRecord().cell(3, 5).shown;
  };
  PlayAcrostic(1);
  EXPECT_EQ(console.NowMs(), escAt);
  EXPECT_EQ(shownAtEsc, pool.shown) << "the clicked letter was picked up";
  EXPECT_EQ(ScreenAttr(1, 5), 0x4E) << "the cursor is not on pool row 5 of column 1";
}

TEST_F(AutoModeTest, SaveRightAfterSavesTheSolvedPosition) {
  OpenFileOf({WordsAcrostic()});
  Key(tui::kKeyF7);
  Key(tui::kKeyF9, 50000);
  Key(tui::kKeyEsc, 50001);
  PlayAcrostic(1);
  const puzzle::AcrosticRecord saved = RecordIn(FileBytes(), 1);
  for (int c = 1; c <= 12; ++c)
    for (int r = 1; r <= 3; ++r) {
      const puzzle::Cell& g = saved.cell(c, r);
      EXPECT_EQ(g.shown, g.answer == ' ' ? puzzle::kBlankSquare : g.answer) << c << "," << r;
      if (g.answer != ' ') {
        EXPECT_EQ(saved.cell(c, g.origin).answer, g.answer);
        EXPECT_EQ(saved.cell(c, g.origin).shown, ' ');
      }
      EXPECT_EQ(g.highlight, 0);
      EXPECT_EQ(saved.cell(c, 4 + r).highlight, 0);
    }
}

}  // namespace
}  // namespace oq::player
