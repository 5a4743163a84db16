// The creator's run: the working file's name, the author's name, then the
// Add / View / Quit loop, and on Quit the compaction and the puzzle file's
// build (puzzle_build.h). The entry screens are entry_screens.h's, the bar
// menus bar_menus.h's.
#pragma once

#include <cstdint>
#include <string>

namespace oq::creator {

// The creator's title on its plain screens.
extern const char kCreatorTitle[];
// Most acrostics a working file takes: what its list and a puzzle file's
// list can show.
constexpr int32_t kMaxWorkAcrostics = 200;

// Started by the main menu; returns to it when the author leaves.
void RunCreator();

// The name with ".oqs" forced, or "" when the author goes back. A typed name
// that would lead out of the current directory, hold a wildcard, or be longer
// than 15 characters once ".oqs" is forced is refused in the box, with the
// reason, and asked for again; it is never cut.
std::string EnterWorkFileName();
// True when the author pressed Esc; otherwise the name is in the header, the
// current author name, and on the disk.
bool EditAuthorName();
void AddAcrostic(int32_t& count);
void ViewAcrostics();
// The record number chosen from the list of clues, 0 for none.
int ChooseWorkAcrostic();
// 27 when the author cancelled or abandoned, else the key code of the last
// entry screen.
uint8_t ComposeAcrostic();
// The working record's acrostic with its answers in place.
void DrawWorkGrid();

}  // namespace oq::creator
