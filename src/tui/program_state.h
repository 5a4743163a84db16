// The one reset of the program-wide state, for main() at start-up, the test
// fixtures and the fuzz targets alike, so that no partial copy of it drifts.
// What it covers, each defined where its comment says:
//   the shared records, author name, generator and the two file handles
//     (puzzle/globals.h, puzzle_file.h, work_file.h);
//   the key and idle hooks, the mouse state and the left-press mode
//     (keyboard.h);
//   the standard text output's window and colours (platform/text_output.h),
//     the window stack (windows.h) and the footer with its mouse threshold
//     (common.h).
// The console itself is the caller's: install it first. The logo step of
// shell/startup.h is a seam that only its own test replaces and puts back.
#pragma once

namespace oq::tui {

// Everything above as a new run finds it, on the installed console.
void ResetProgramState();

}  // namespace oq::tui
