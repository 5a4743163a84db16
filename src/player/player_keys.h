// Four of the play loop's function keys: help (F1), reset (F2), the
// one-letter hint (F6) and the save into the open puzzle file (F9). F5 and
// the moves are letter_moves.h's, F7 auto_mode.h's; play_loop.cpp calls these.
#pragma once

#include <string>

#include "player/play_state.h"

namespace oq::player {

// The help window over the board until a key, the right button or about 20
// seconds; the board comes back as it was.
void ShowPlayerHelp();

// Start position, practice mode off, the whole board redrawn, the cursor on
// pool row 5 of column 1. Only the working record changes; the file keeps
// what was last saved.
void ResetAcrostic(PlayState& state);

// Fills one letter (see ApplyHint) and redraws its column; nothing when no
// square can be filled.
void GiveHint();

// Saves the working record as record state.recordNumber of the open file
// (puzzle::WriteAcrostic). A held letter is put back into its pool cell
// first, so the saved record never lacks a letter; afterwards nothing is
// held. The cursor stays where it was. A save that could not be made says
// why, and one that was made without the folder reaching the disk says that;
// either way play goes on with the position as it was.
void SavePosition(PlayState& state);

// The messages of a save: not made for the reason errno `err` gives (see
// platform::WriteFailureReason), not made because the name holds another
// file, made but not yet safe from a power loss.
std::string SaveFailureText(int err);
extern const char kNotTheFileOpenedText[];
extern const char kSavedNotDurableText[];

// A message of the player's in a box centred on row 12, yellow on red, until
// a key; the screen under it comes back.
void ShowPlayerMessage(const std::string& text);

// The held letter back into its pool cell, with the cursor's column
// redrawn; nothing when no letter is held.
void ReturnHeldLetterAndRedraw(PlayState& state);

}  // namespace oq::player
