// What the creator does with its files on the way out: the working file is
// compacted (acrostics marked deleted are dropped) and the puzzle file is
// written anew from it, record for record. Also the copy of the working
// record's acrostic into the shared acrostic record that the creator's screens
// draw from. Record I/O itself is in puzzle/work_file.h and puzzle/puzzle_file.h.
//
// Neither step ever leaves the author without a whole file: each new file is
// written under a temporary name, forced onto the disk and then renamed over
// the old one, which the rename replaces in one step; the directory is flushed
// after the rename so that the new name lasts too. A failure on the way
// stops the program as every file failure does, with the old file in place and
// the temporary file removed.
#pragma once

#include <string>

namespace oq::compose {

// WorkRecordBuffer()'s acrostic into WorkingRecord(): rows, columns, the
// description, all cells, the completion sentence and the whole filler row.
// fillerCount is not copied, and the bytes past a text's length in the
// destination stay as they were.
void CopyToAcrosticRecord();

// Drops the records marked deleted from the working file (which must be open;
// it is opened when it is not). Afterwards the working file is open at record 0,
// or, when no acrostic is left, it is deleted together with the puzzle file of
// the same base name.
void CompactWorkFile(const std::string& workFileName);

// Writes the puzzle file from every record of the working file, the header
// first; nothing happens when there is no working file of that name. Each
// puzzle record is bytes 258..2759 of its working record, fillerCount (the
// hidden phrase's length) included. Afterwards the puzzle file is closed and
// the working file open at its end.
void BuildPuzzleFile(const std::string& workFileName);

// The names the two steps use, from the working file's name: the part before
// its first "." followed by ".TMP" (compaction) or ".OQL" (the puzzle file).
// The puzzle file is written as its own name followed by ".TMP" first. A
// working file that itself bears one of these names is refused (IoError 5)
// rather than overwritten.
std::string CompactionFileName(const std::string& workFileName);
std::string PuzzleFileName(const std::string& workFileName);
std::string PuzzleBuildFileName(const std::string& workFileName);

}  // namespace oq::compose
