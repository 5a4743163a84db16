// The creator's run: the working file's name, the author's name, then the
// Add / View / Quit loop, and on Quit the compaction and the puzzle file's
// build (puzzle_build.h). The entry screens are entry_screens.h's, the bar
// menus bar_menus.h's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compose/puzzle_build.h"

namespace oq::creator {

// The creator's title on its plain screens.
extern const char kCreatorTitle[];
// Most acrostics a working file takes: what its list and a puzzle file's
// list can show.
constexpr int32_t kMaxWorkAcrostics = 200;

// Started by the main menu; returns to it when the author leaves.
void RunCreator();

// Quit's work on the files (compose::QuitWorkFile): the compaction, then the
// build of the puzzle file when an acrostic is left. `messages` are what the
// author is told, in turn: none when all went as asked; the build could not
// be made and why (the working file is whole, compacted or as it was); the
// puzzle file may not survive a power loss; another program changed the
// working file and the author's own is kept under a new name, or could not
// be, which is when `stay` is set: the author's work is only in the open
// file, and the creator goes back to its menu instead of ending. No failure
// here ends the program.
struct QuitReport {
  std::vector<std::string> messages;
  bool stay = false;
};
QuitReport WriteFilesOnQuit(const std::string& workFileName, const compose::PuzzleFileSeen& puzzleSeen);

// The name with ".oqs" forced, or "" when the author goes back. A typed name
// that would lead out of the current directory, hold a wildcard, or be longer
// than 15 characters once ".oqs" is forced is refused in the box, with the
// reason, and asked for again; it is never cut. So is a new name whose puzzle
// file is there already (ExistingPuzzleFileProblem).
std::string EnterWorkFileName();
// For a working file that is not there yet: the reason it is refused when a
// puzzle file of its name is there already, or "".
std::string ExistingPuzzleFileProblem(const std::string& workFileName);
// True when the author pressed Esc; otherwise the name is in the header, the
// current author name, and on the disk. A name that cannot be written is
// kept in the field with a message saying why, to try again or leave with
// Esc.
bool EditAuthorName();
// Each write of these goes through puzzle/work_file.h's, so another
// program's acrostics stay; `count` is the file's after the Add. An acrostic
// that cannot be saved stays on the screen, with a message saying why, to be
// saved again or abandoned.
void AddAcrostic(int32_t& count, const std::string& workFileName);
void ViewAcrostics(const std::string& workFileName);
// The record number chosen from the list of clues, 0 for none.
int ChooseWorkAcrostic();
// 27 when the author cancelled or abandoned, else the key code of the last
// entry screen.
uint8_t ComposeAcrostic();
// The finished acrostic of the working record on the screen under the Save
// menu: true for Save.
bool OfferToSave();
// The working record's acrostic with its answers in place.
void DrawWorkGrid();

}  // namespace oq::creator
