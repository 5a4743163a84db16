// Board drawing over the working record. Frames go through the
// window-relative writers and the cells through the standard text output, so
// a caller that narrowed the text window would see the board move with it;
// every caller draws with the whole screen as the window.
#include "tui/board.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/text_output.h"
#include "puzzle/globals.h"
#include "puzzle/record_format.h"
#include "tui/common.h"
#include "tui/cursor.h"
#include "tui/screen_writer.h"
#include "tui/window_writers.h"
#include "tui/colours.h"

namespace oq::tui {

namespace {

constexpr uint8_t kFrameAttr = 0x70;  // black on light grey

int BoundedColumns(int columns) { return std::clamp(columns, 0, puzzle::format::kMaxColumns); }
int BoundedRows(int rows) { return std::clamp(rows, 0, puzzle::format::kCellRows / 2); }


// The grid frame starts a row higher for four rows so that the pools and the
// completion text still fit above the key line.
int GridFrameTop(int rows) { return rows < 4 ? 4 : 3; }

void DrawFrameLine(int left, int columns, int row, uint8_t first, uint8_t run, uint8_t joint,
                   uint8_t last) {
  RepeatInWindow(left, row, 1, first, kFrameAttr);
  std::string pair = {static_cast<char>(run), static_cast<char>(joint)};
  for (int c = 1; c <= columns; ++c) WriteInWindow(left + 2 * c - 1, row, pair, kFrameAttr);
  RepeatInWindow(left + 2 * columns, row, 1, last, kFrameAttr);
}

// One cell's shown character at its stored position, in the current text
// colours. A position off the screen is skipped rather than letting the
// cursor placement fall back to wherever the cursor was.
void DrawBoardCell(const puzzle::Cell& cell, uint8_t ch) {
  if (!puzzle::IsOnScreen(cell)) return;
  PlaceCursor(cell.screenColumn, cell.screenRow);
  platform::Crt().WriteGlyphs(std::string(1, static_cast<char>(ch)));
}
void DrawBoardCell(const puzzle::Cell& cell) { DrawBoardCell(cell, cell.shown); }

}  // namespace

void DrawAuthorFrame() {
  DrawTitleFrame(" This ACROSTIC was created by " + puzzle::CurrentAuthorName() + " ", kFrameToRow24, kShadedInside);
}

void DrawBoardFrame(int columns, int rows, int kind) {
  const int c = BoundedColumns(columns);
  const int r = BoundedRows(rows);
  const int left = puzzle::BoardFrameLeft(c);
  const bool grid = kind == kGridFrame;
  const int top = grid ? GridFrameTop(r) : GridFrameTop(r) + 2 * r;
  SetTextColors(kBlack, kLightGrey);
  if (grid) {
    DrawFrameLine(left, c, top, 201, 205, 209, 187);  // ╔═╤╗
  } else {
    DrawFrameLine(left, c, top, 204, 205, 216, 185);  // ╠═╪╣
  }
  for (int k = 1; k <= r; ++k) {
    DrawFrameLine(left, c, top + 2 * k - 1, 186, ' ', 179, 186);  // ║ │║
    DrawFrameLine(left, c, top + 2 * k, 199, 196, 197, 182);      // ╟─┼╢
  }
  DrawFrameLine(left, c, top + 2 * r, 200, 205, 207, 188);  // ╚═╧╝
}

void DrawGridOf(const puzzle::AcrosticRecord& record, GridFace face) {
  const int columns = puzzle::UsedColumns(record);
  const int rows = puzzle::UsedRows(record);
  DrawBoardFrame(columns, rows, kGridFrame);
  const std::string clue = record.description.str();
  ShowTextAt((80 - static_cast<int>(clue.size())) / 2, rows < 4 ? 3 : 2, 14, 1, clue);
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) {
      const puzzle::Cell& cell = record.cells[c - 1][r - 1];
      if (face == kShownFace)
        DrawBoardCell(cell);
      else
        DrawBoardCell(cell, cell.answer == ' ' ? puzzle::kBlankSquare : cell.answer);
    }
  }
}

void DrawGrid() { DrawGridOf(puzzle::WorkingRecord(), kShownFace); }

void DrawPools() {
  const puzzle::AcrosticRecord& record = puzzle::WorkingRecord();
  const int columns = puzzle::UsedColumns(record);
  const int rows = puzzle::UsedRows(record);
  DrawBoardFrame(columns, rows, kPoolFrame);
  for (int r = 5; r <= 4 + rows; ++r)
    for (int c = 1; c <= columns; ++c) DrawBoardCell(record.cells[c - 1][r - 1]);
}

void DrawCompletionText() {
  const puzzle::AcrosticRecord& record = puzzle::WorkingRecord();
  const int rows = puzzle::UsedRows(record);
  const int first = 4 * rows + (rows == 3 ? 6 : 5);
  ShowTextAt(12, first, kWhite, kBlue, puzzle::kCompletionLine1);
  ShowTextAt(12, first + 1, kWhite, kBlue, puzzle::kCompletionLine2);
  ShowTextAt(12, first + 2, kWhite, kBlue, record.completionSentence.str());
}

}  // namespace oq::tui
