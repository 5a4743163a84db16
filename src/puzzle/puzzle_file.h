// The puzzle file as the player uses it: one program-wide handle on a file of
// 2502-byte records (record 0 the header with the author's name, records 1..N
// the acrostics), read into and written from the working record of globals.h.
// Whether a record is safe to play is record_check.h's business; the creator
// writes these files through compose/puzzle_build.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "puzzle/acrostic_record.h"

namespace oq::puzzle {

// The lists that offer a file's acrostics hold this many entries.
constexpr int kMaxListedAcrostics = 200;

// The one puzzle-file handle, shared by the player and the creator's build.
platform::RecordFile& PuzzleFileHandle();

// Opens `name` for reading, reads record 0 into WorkingRecord() and makes its
// description the current author name. The file stays open, and every read
// and save goes to the file opened, whatever is put under its name meanwhile.
// A file shorter than one record stops the program (IoError 100).
void OpenPuzzleFile(const std::string& name);

// Whole records of the open file minus the header; an incomplete last record
// is not counted. Never negative.
int16_t AcrosticCount();

// Record n of the open file into WorkingRecord().
void ReadAcrostic(int n);

// Saves WorkingRecord() as record n of the open file, which must exist (any
// other n is a write error): the file is written anew beside itself under
// its name followed by ".TMP", with every other byte as it was, and renamed
// over it once it is on the disk (platform::RecordFile::ReplaceRecord). So
// the file's length never changes and a failure halfway leaves the old file.
// Answers kNotWritable when the file or its folder may not be written and
// kNotTheFileOpened when its name holds another file now; then nothing is
// written. Other failures stop the program.
using SaveResult = platform::Replacement;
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
