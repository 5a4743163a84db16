// What the creator does with its files on the way out: the working file is
// compacted (acrostics marked deleted are dropped) and the puzzle file is
// written anew from it, record for record. Also the copy of the working
// record's acrostic into the shared acrostic record that the creator's screens
// draw from. Record I/O itself is in puzzle/work_file.h and puzzle/puzzle_file.h.
//
// Neither step ever leaves the author without a whole file, nor touches a
// file of anyone else's: each new file is written under a temporary name of
// its own with the writers' lock on the old one held, forced onto the disk
// and then renamed over the old one, which the rename replaces in one step
// (platform::WriteFileAtomically). A failure on the way raises IoError with
// the old file in place and the temporary removed; the caller says so.
#pragma once

#include <string>

namespace oq::compose {

// WorkRecordBuffer()'s acrostic into WorkingRecord(): rows, columns, the
// description, all cells, the completion sentence and the whole filler row.
// fillerCount is not copied, and the bytes past a text's length in the
// destination stay as they were.
void CopyToAcrosticRecord();

// Drops the records marked deleted: the open working file (opened under
// `workFileName` when none is open) is copied without them into a new file
// that takes workFileName's place. True when an acrostic is left; the working
// file is then open at record 0. False when none is: the working file is
// deleted then, together with the puzzle file of the same base name.
bool CompactWorkFile(const std::string& workFileName);

// Writes the puzzle file `puzzleFileName` anew from every record of the open
// working file, the header first. Each puzzle record is bytes 258..2759 of
// its working record, fillerCount (the hidden phrase's length) included.
// Afterwards the puzzle file is closed and the working file open at its end.
// Answers 0, or the errno of the folder's flush when only that failed: the
// file is in place then, but a power loss may undo it. A working file named
// like the puzzle file is refused (IoError 5) rather than overwritten.
int BuildPuzzleFile(const std::string& puzzleFileName);

// The puzzle file made from a working file: the part of its name before the
// first "." followed by ".OQL".
std::string PuzzleFileName(const std::string& workFileName);

}  // namespace oq::compose
