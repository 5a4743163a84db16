// PlayAcrostic: start of play, the key loop and the dispatch of each key.
#include "player/play_loop.h"

#include <cstdint>

#include "player/auto_mode.h"
#include "player/board_display.h"
#include "player/letter_moves.h"
#include "player/player_keys.h"
#include "puzzle/globals.h"
#include "puzzle/puzzle_file.h"
#include "tui/common.h"
#include "tui/cursor.h"
#include "tui/keyboard.h"

namespace oq::player {

namespace {

void PutCursorOnFirstPool(PlayState& state) {
  PutCursorHome(puzzle::WorkingRecord(), state);
  SetCursorHighlight(puzzle::WorkingRecord(), state, true);
}

void RunAutoMode(PlayState& state) {
  ReturnHeldLetterAndRedraw(state);
  AutoSolve();
  // The key that stopped auto mode has done its work, and the buttons
  // pressed meanwhile did nothing: neither acts on the board now.
  tui::FlushKeyboard();
  tui::MouseReset();
  ClearHighlights();
  PutCursorOnFirstPool(state);
  DrawColumn(1);
}

void Draw(const MoveEffect& effect) {
  if (effect.beep) tui::Beep();
  for (const Redraw& redraw : effect.redraws) {
    if (redraw.kind == Redraw::kCell) {
      DrawCursorCell(redraw.column, redraw.row);
    } else {
      DrawColumn(redraw.column);
    }
  }
}

// A left click on a board cell moves the cursor there and acts on it; true
// when it did. Anywhere else the button acts on the cursor's cell.
bool ClickOnBoard(PlayState& state) {
  puzzle::AcrosticRecord& record = puzzle::WorkingRecord();
  int column = 0, row = 0;
  auto onCell = [&](int x, int y) { return CellAtScreen(record, x, y, column, row) ? 1 : 0; };
  if (!tui::PointedTarget(onCell)) return false;
  Draw(ApplyClick(record, state, column, row));
  return true;
}

}  // namespace

void PlayAcrostic(int n) {
  puzzle::ReadAcrostic(n);
  DrawPlayScreen();
  PlayState state;
  state.recordNumber = n;
  state.practiceMode = false;
  ClearHighlights();
  PutCursorOnFirstPool(state);
  DrawCursorCell(state.cursorColumn, state.cursorRow);

  for (;;) {
    tui::SetCursorShape('O');
    DrawPlayKeyLine(state.practiceMode);
    const uint8_t code = tui::GetKeyAltDigitsAsF();
    switch (CommandOfKey(code)) {
      case PlayCommand::kHelp:
        ShowPlayerHelp();
        break;
      case PlayCommand::kReset:
        ResetAcrostic(state);
        break;
      case PlayCommand::kHint:
        GiveHint();
        break;
      case PlayCommand::kAuto:
        RunAutoMode(state);
        break;
      case PlayCommand::kSave:
        SavePosition(state);
        break;
      case PlayCommand::kLeave:
        return;
      default:
        if (code == tui::kMouseLeftButton && ClickOnBoard(state)) break;
        Draw(ApplyMoveKey(puzzle::WorkingRecord(), state, code));
        break;
    }
  }
}

}  // namespace oq::player
