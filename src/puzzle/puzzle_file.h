// The puzzle file as the player uses it: one program-wide handle on a file of
// 2502-byte records (record 0 the header with the author's name, records 1..N
// the acrostics), read into and written from the working record of globals.h.
// Whether a record is safe to play is record_check.h's business; the creator
// writes these files through compose/puzzle_build.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/record_file.h"
#include "puzzle/acrostic_record.h"

namespace oq::puzzle {

// The lists that offer a file's acrostics hold this many entries.
constexpr int kMaxListedAcrostics = 200;
// The most acrostics a puzzle file holds; a longer file is no puzzle file.
constexpr int kMaxAcrostics = 200;

// The one puzzle-file handle; the creator's build closes it before it
// replaces the file.
platform::RecordFile& PuzzleFileHandle();

// Opens `name` for reading, reads record 0 into WorkingRecord() and makes its
// description the current author name. The file stays open, and every read
// and save goes to the file opened, whatever is put under its name meanwhile.
// Answers false, with nothing open and nothing read, when the file's size
// says it is no puzzle file: not a whole header, or more whole records than a
// header and kMaxAcrostics acrostics (so no count of it is ever cut short).
// A file that cannot be opened or read stops the program (IoError).
bool OpenPuzzleFile(const std::string& name);

// Whole records of the open file minus the header; an incomplete last record
// is not counted. 0 to kMaxAcrostics for a file OpenPuzzleFile took.
int16_t AcrosticCount();

// Record n of the open file into WorkingRecord().
void ReadAcrostic(int n);

// Saves WorkingRecord() as record n of the open file, which must exist (any
// other n is a write error): the file is written anew beside itself, with
// every other byte as it was, and put in its place once it is on the disk
// (platform::RecordFile::ReplaceRecord). So the file's length never changes
// and a failure halfway leaves the old file. Unless the result is Saved(),
// nothing was written: the name holds another file now, or the reason is in
// the result. No failure of the save stops the program.
using SaveResult = platform::ReplaceResult;
SaveResult WriteAcrostic(int n);

void ClosePuzzleFile();

// The descriptions of records 1..count, at most kMaxListedAcrostics of them, in
// file order; the working record is left holding the last record read.
std::vector<std::string> ListAcrostics();

// Puts every used cell's `shown` back to the start position; `origin` and
// `highlight` stay. Damaged `rows`/`columns` are clamped to the array.
void RestoreStartPosition(AcrosticRecord& record);
void RestoreStartPosition();  // on WorkingRecord()

}  // namespace oq::puzzle
