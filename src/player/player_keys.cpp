// Help, reset, hint and save over the working record and the open file.
#include "player/player_keys.h"

#include <algorithm>

#include "player/board_display.h"
#include "player/letter_moves.h"
#include "platform/files/atomic_write.h"
#include "puzzle/globals.h"
#include "puzzle/puzzle_file.h"
#include "tui/common.h"
#include "tui/screen_writer.h"
#include "tui/windows.h"
#include "tui/colours.h"

namespace oq::player {

namespace {

// Carries out function keys on the shared working record and the play state, then redraws what
// changed. Reset and save both begin by putting the held letter back, which relies on the cursor
// still being in that letter's column. The cursor's highlight lives in the record's cells, so both
// also clear it and set it again around their main step.
const char* const kHelpLines[] = {
    "Use the Arrow keys or Mouse to move the Hilite.",
    "Use the Space Bar, <ENTER> key or Mouse Left Button",
    "    to pick up and put down the letters.",
    "F2 clears the Acrostic to let you start again.",
    "F5 is Practice Mode. This can be toggled on and off.",
    "F6 fills in one letter for you.",
    "F7 fills in words until you press a key.",
    "F9 saves the current position to let you continue later.",
    "F10, Esc or Mouse Right Button exits without saving.",
};

}  // namespace

void ReturnHeldLetterAndRedraw(PlayState& state) {
  if (ReturnHeldLetter(puzzle::WorkingRecord(), state)) DrawColumn(state.cursorColumn);
}

void ShowPlayerHelp() {
  tui::OpenWindow(10, 6, 70, 16, 0, 3, 5);
  // Nine lines from row 7 end at row 15; a longer text needs a taller window as well.
  int row = 7;
  for (const char* line : kHelpLines) tui::ShowTextAt(11, row++, tui::kBlack, tui::kCyan, line);
  tui::WaitKeyOrTimeout(20000);
  tui::CloseWindow();
}

void ResetAcrostic(PlayState& state) {
  ReturnHeldLetterAndRedraw(state);
  puzzle::RestoreStartPosition();
  state.practiceMode = false;
  ClearHighlights();
  DrawPlayScreen();
  // The home cell is highlighted only after the whole board was drawn, so column 1 is drawn once
  // more to show it.
  PutCursorHome(puzzle::WorkingRecord(), state);
  SetCursorHighlight(puzzle::WorkingRecord(), state, true);
  DrawColumn(1);
}

void GiveHint() {
  int column = ApplyHint(puzzle::WorkingRecord());
  if (column != 0) DrawColumn(column);
}

const char kNotTheFileOpenedText[] = " The file on disk is no longer the one opened: nothing was saved. ";
const char kSavedNotDurableText[] = " The position was saved but may not survive a power loss. ";

std::string SaveFailureText(int err) {
  return " The position cannot be saved: " + platform::WriteFailureReason(err) + ". ";
}

void ShowPlayerMessage(const std::string& text) {
  constexpr int kRow = 12, kStyle = 2;
  // A text of 60 characters starts at (80 - 60 - 2) / 2 + 1 = 10; from 80 characters on the sum
  // drops below 1 and is held there. The cast keeps the subtraction signed.
  int column = std::max(1, (80 - static_cast<int>(text.size()) - 2) / 2 + 1);
  tui::PopupMessage(column, kRow, tui::kYellow, tui::kRed, kStyle, text);
}

void SavePosition(PlayState& state) {
  ReturnHeldLetterAndRedraw(state);
  ClearHighlights();
  const puzzle::SaveResult saved = puzzle::WriteAcrostic(state.recordNumber);
  SetCursorHighlight(puzzle::WorkingRecord(), state, true);
  switch (saved.outcome) {
    case platform::Replacement::kDone:
      break;
    case platform::Replacement::kDoneNotDurable:
      ShowPlayerMessage(kSavedNotDurableText);
      break;
    case platform::Replacement::kNotTheFileOpened:
      ShowPlayerMessage(kNotTheFileOpenedText);
      break;
    case platform::Replacement::kFailed:
      ShowPlayerMessage(SaveFailureText(saved.error));
      break;
  }
}

}  // namespace oq::player
