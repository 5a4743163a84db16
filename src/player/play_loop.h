// The play loop for one acrostic of the open puzzle file: loads it, draws the
// board and turns key codes into moves (letter_moves.h) and function keys
// (player_keys.h, auto_mode.h) until the player leaves. The list of
// acrostics that calls it is puzzle_choice.h's.
#pragma once

#include "player/play_state.h"

namespace oq::player {

// Plays record n (1..200) of the open puzzle file (puzzle::OpenPuzzleFile)
// and returns on Esc, F10 or the right button, without saving; the caller
// redraws its screen. A left click on a board cell moves the cursor there
// before it acts (ApplyClick). The record is read afresh, so a position left
// unsaved is gone and one saved with F9 comes back. File errors stop the
// program (platform::IoError).
void PlayAcrostic(int n);

}  // namespace oq::player
