// The creator's working file: one program-wide handle on a file of 2800-byte
// records (record 0 the work header with the author's name, records 1..N the
// acrostics) and the one WorkRecord buffer every creator operation reads into
// and writes from. Compaction and the puzzle-file build are in
// compose/puzzle_build.h.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files/record_file.h"
#include "puzzle/work_record.h"

namespace oq::puzzle {

platform::RecordFile& WorkFileHandle();
WorkRecord& WorkRecordBuffer();

// Opens `name` for reading and writing at record 0; when no such file exists,
// creates it holding one zero header record (the buffer is zeroed for it),
// closes it and opens it again.
void OpenWorkFile(const std::string& name);

// Record n of the open file into the buffer / the buffer over record n. n equal
// to the record count appends; a larger n would leave a hole and is a write
// error.
void ReadWorkRecord(long n);
void WriteWorkRecord(long n);

// Whole records of the open file, the header included (an incomplete last
// record is not counted; the next append overwrites it).
int32_t WorkRecordCount();

// Forces what was written onto the disk, then closes and reopens the file at
// record 0, as after the author's name is confirmed.
void ReopenWorkFile();
void CloseWorkFile();

}  // namespace oq::puzzle
