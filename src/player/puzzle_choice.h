// What the main menu's Play item runs: the choice of a puzzle file in the
// current directory, the box naming its author and count, then the list of
// its acrostics by their clues, each choice played by play_loop.h until the
// player leaves the list.
#pragma once

#include <cstdint>
#include <string>

namespace oq::player {

// The title of the player's choosing screens.
extern const char kPlayerTitle[];
extern const char kPuzzleWildcard[];   // "*.OQL"
extern const char kPuzzleExtension[];  // ".OQL"

// Chooses a file, shows its information and plays acrostics until the list is
// left; the puzzle file is closed on return.
void RunPlayer();

// The chosen file's name without its extension, or "" when nothing matches
// (after a popup saying so) or the file list was left with Esc. fullName, when
// given, receives the whole name as spelt on disk ("" without a choice): open
// that one, since the disk's spelling of the extension may differ from ours.
std::string ChoosePuzzleFile(const std::string& wildcard, std::string* fullName = nullptr);

// Lists the acrostics of the open puzzle file (at most the first 200) and
// returns the chosen record number, 1 to that count, or 0 when the list was
// left. The working record holds the last record read afterwards.
int ChooseAcrosticToPlay();

// The popup text for a record that fails the record check, and for a file
// whose size says it is no puzzle file (the player then goes back to the
// main menu).
std::string DamagedRecordText(int recordNumber);
extern const char kDamagedFileText[];

}  // namespace oq::player
