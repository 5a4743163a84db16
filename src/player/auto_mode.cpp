// The word list and the animated fill of auto mode.
#include "player/auto_mode.h"


#include "platform/console.h"
#include "player/board_display.h"
#include "player/letter_moves.h"
#include "player/play_state.h"
#include "puzzle/globals.h"
#include "puzzle/puzzle_file.h"
#include "tui/screen_writer.h"

namespace oq::player {

namespace {

// Passes 1 to 4 take exactly their own length and pass 5 the rest, so a non-empty word is filled
// in one pass only.
bool PassTakes(int pass, int length) { return pass < 5 ? length == pass : length >= 5; }

}  // namespace

AutoPace::AutoPace() : due_(platform::TheConsole().NowMs()) {}

void AutoPace::Wait(int ms) {
  auto& console = platform::TheConsole();
  // Counted from the last due time: if a wait due at 200 ends at 215, the next Wait(200) is due at
  // 400 and pauses 185.
  due_ += ms;
  // Already late: no pause, but the screen is still shown.
  int64_t left = due_ - console.NowMs();
  console.Delay(left > 0 ? static_cast<int>(left) : 0);
}

std::vector<WordEntry> BuildWordList(const puzzle::AcrosticRecord& record) {
  std::vector<WordEntry> list;
  const int columns = UsedColumns(record);
  auto add = [&list](int length, int start, int row) {
    if (list.size() < kMaxWordEntries)
      list.push_back(WordEntry{static_cast<int16_t>(length), static_cast<int16_t>(start),
                               static_cast<int16_t>(row)});
  };
  for (int r = 1; r <= UsedRows(record); ++r) {
    int start = 1;
    for (int c = 1; c <= columns; ++c) {
      if (record.cells[c - 1][r - 1].answer == ' ') {
        // For the answers "AB C", the blank at column 3 adds length 2 from column 1, and the next
        // word starts at 4.
        add(c - start, start, r);
        start = c + 1;
      }
    }
    // The last word has no blank after it. If the row ends in a blank, this adds an entry of
    // length 0.
    add(columns + 1 - start, start, r);
  }
  return list;
}

void FillWord(const WordEntry& entry, AutoPace& pace) {
  puzzle::AcrosticRecord& record = puzzle::WorkingRecord();
  const int r = entry.row;
  for (int i = 1; i <= entry.length; ++i) {
    const int c = entry.startColumn + i - 1;
    if (!IsGridSquare(record, c, r)) continue;
    puzzle::Cell& square = record.cells[c - 1][r - 1];
    square.highlight = 1;
    // A word has one square per column, so the moving loop below finds the same pool cell again.
    if (int poolRow = FindInPool(record, c, square.answer)) record.cells[c - 1][poolRow - 1].highlight = 1;
    DrawColumn(c);
    pace.Wait(kShowPerCharacterMs);
  }
  pace.Wait(kPauseBeforeMoveMs);
  for (int i = 1; i <= entry.length; ++i) {
    const int c = entry.startColumn + i - 1;
    if (!IsGridSquare(record, c, r)) continue;
    puzzle::Cell& square = record.cells[c - 1][r - 1];
    square.highlight = 0;
    // From the start position the character is always in its pool; should
    // it not be, the square stays as it is rather than take a letter from
    // nowhere.
    if (int poolRow = FindInPool(record, c, square.answer)) {
      puzzle::Cell& pool = record.cells[c - 1][poolRow - 1];
      square.shown = square.answer;
      // The origin lets the letter be sent back to its pool cell later.
      square.origin = static_cast<int16_t>(poolRow);
      pool.shown = ' ';
      pool.highlight = 0;
    }
    DrawColumn(c);
    pace.Wait(kMovePerCharacterMs);
  }
}

void AutoSolve() {
  ClearHighlights();
  puzzle::RestoreStartPosition();
  DrawPlayScreen();
  tui::FilledBox(1, 25, 80, 25, 0, 3, 0);
  tui::ShowTextAt(24, 25, 0, 3, "Press any key to exit Auto mode");

  // The list stays valid during the run because FillWord leaves the answers alone.
  const std::vector<WordEntry> words = BuildWordList(puzzle::WorkingRecord());
  AutoPace pace;
  for (int pass = 1; pass <= 5; ++pass) {
    for (const WordEntry& entry : words) {
      if (entry.length == 0 || !PassTakes(pass, entry.length)) continue;
      // Only the keyboard counts: mouse reports go to the driver, not here.
      if (platform::TheConsole().KeyWaiting()) return;
      // A word once begun is finished, so no highlight stays behind; five letters take 5000 + 500
      // + 1000 ms before a key is looked for again.
      FillWord(entry, pace);
      pace.Wait(kPauseAfterWordMs);
    }
  }
}

}  // namespace oq::player
