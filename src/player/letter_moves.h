// The rules of play as pure functions over the working record and the play
// state: what a key does to the cursor, the held letter and the cells. Nothing
// here draws or sounds; each step says what the caller must redraw and
// whether it must beep, and play_loop.cpp does both.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "player/play_state.h"
#include "puzzle/acrostic_record.h"

namespace oq::player {

enum class PlayCommand {
  kNone,
  kPickOrPut,  // Space, Enter, left button
  kDown,
  kUp,
  kLeft,
  kRight,
  kHelp,      // F1
  kReset,     // F2
  kPractice,  // F5
  kHint,      // F6
  kAuto,      // F7
  kSave,      // F9
  kLeave,     // Esc, right button, F10
};

PlayCommand CommandOfKey(uint8_t code);

// One thing to redraw: a single cell (DrawCursorCell) or a whole column
// (DrawColumn), in the order listed.
struct Redraw {
  enum Kind { kCell, kColumn } kind;
  int column;
  int row;  // kCell only
  bool operator==(const Redraw& o) const {
    return kind == o.kind && column == o.column && (kind == kColumn || row == o.row);
  }
};
// For test failures; inline, so that a program that never prints one
// carries no stream code.
inline std::ostream& operator<<(std::ostream& os, const Redraw& redraw) {
  if (redraw.kind == Redraw::kColumn) return os << "{column " << redraw.column << '}';
  return os << "{cell " << redraw.column << ',' << redraw.row << '}';
}

struct MoveEffect {
  bool beep = false;  // a refusal of practice mode: beep before redrawing
  std::vector<Redraw> redraws;
};

// The pick-up step on the pool cell under the cursor. A second pick-up in the
// column sends the letter already held back to its own cell first; an empty
// pool cell never takes a held letter.
void PoolCellAction(puzzle::AcrosticRecord& record, PlayState& state);

// Put-down, take-back and swap on the grid square under the cursor. Returns
// false when practice mode refuses the move, which then changes nothing.
bool GridCellAction(puzzle::AcrosticRecord& record, PlayState& state);

// Puts the held letter back into its pool cell (row heldOrigin of the
// cursor's column) and clears the held state. Returns false when nothing was
// held. The caller redraws the cursor's column.
bool ReturnHeldLetter(puzzle::AcrosticRecord& record, PlayState& state);

// The cursor's cell gets highlight 1 (or 0); a cursor outside the arrays
// touches nothing.
void SetCursorHighlight(puzzle::AcrosticRecord& record, const PlayState& state, bool on);

// The keys that stay inside the loop without a function-key handler: cursor
// moves, pick-up / put-down and F5. Any other code changes nothing and gives
// an empty effect.
MoveEffect ApplyMoveKey(puzzle::AcrosticRecord& record, PlayState& state, uint8_t code);

// The grid square or pool cell in use that is drawn at the screen cell
// (screenColumn, screenRow), looked for column by column, each column's
// squares before its pool cells. False when no cell in use is drawn there.
bool CellAtScreen(const puzzle::AcrosticRecord& record, int screenColumn, int screenRow, int& column,
                  int& row);

// A left click on cell (column, row) in use: the cursor goes there, then it
// picks up or puts down as Space would. A grid square of another column
// than the held letter's is refused as a move to another column is: the
// letter goes back to its pool cell, and the square is left alone. A cell
// not in use changes nothing.
MoveEffect ApplyClick(puzzle::AcrosticRecord& record, PlayState& state, int column, int row);

// The hint's choice: the first empty grid square in reading order whose
// right character is still in its column's pool. The square is filled from
// the uppermost pool cell holding that character. Returns the column changed,
// or 0 when no square qualifies (nothing is then changed). A letter is never
// placed without the pool cell it came from, so a character the player has
// put elsewhere in the column, or holds, makes the hint pass that square by.
int ApplyHint(puzzle::AcrosticRecord& record);

// The uppermost pool row (searched from 5 down to 4 + rows) of `column` that shows `ch`, or 0.
int FindInPool(const puzzle::AcrosticRecord& record, int column, uint8_t ch);

}  // namespace oq::player
