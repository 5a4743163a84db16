// The creator's working file: one program-wide handle on a file of 2800-byte
// records (record 0 the work header with the author's name, records 1..N the
// acrostics) and the one WorkRecord buffer every creator operation reads into
// and writes from. Compaction and the puzzle-file build are in
// compose/puzzle_build.h.
//
// Another program may have the same file open: a second creator, or
// oquilane-make --force writing it anew. So the creator's own writes
// (AppendWorkRecord, ReplaceWorkRecord) never write into the file: each
// writes it anew and puts it in the place of the file the handle holds,
// with the writers' lock that F9 and oquilane-make take too, and only while
// the name still holds that file as the handle found it. When it does not,
// the file now under the name is read instead and the write made on that.
// WriteWorkRecord writes in place, for a file no one else knows of.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/record_file.h"
#include "puzzle/work_record.h"

namespace oq::puzzle {

platform::RecordFile& WorkFileHandle();
WorkRecord& WorkRecordBuffer();

// Opens `name` for reading and writing at record 0; when no such file exists,
// creates it holding one zero header record (the buffer is zeroed for it),
// made whole beside the name and put there only while nothing else is; a
// file that came meanwhile is opened instead. Forgets what an earlier run
// wrote (HoldsWhatThisRunWrote).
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

// What one of the creator's writes came to. Nothing of it raises: the
// creator keeps what was typed and says why.
struct WorkWrite {
  enum Outcome {
    // The buffer is record `record` of the file under the name, which the
    // handle now holds.
    kWritten,
    // A replacement: another program changed or removed that record
    // meanwhile. Nothing was written; the handle holds the file as it is.
    kChanged,
    // An append: the file as another program left it holds kMaxAcrostics
    // acrostics. Nothing was written; the handle holds the file as it is.
    kFull,
    // Nothing was written, for the reason in `error` (an errno; EWOULDBLOCK
    // when another writer held the file too long); the handle holds the
    // file as it was or as it is now.
    kFailed,
  };
  Outcome outcome = kWritten;
  int error = 0;
  long record = 0;
  // Another program had changed the file, which was read again: it may hold
  // acrostics this run had not seen, and lack some it had.
  bool reread = false;
  // Written, but the folder could not be flushed: a power loss may undo it.
  bool notDurable = false;
};

// The buffer after the last whole record of the file (an incomplete record
// at its end is dropped).
WorkWrite AppendWorkRecord();
// The buffer in place of record n, which must still be `asRead`, its
// deletion mark aside; in a file another program changed, in place of the
// record there that is (the header only at 0). Record n must be in the
// handle's file.
WorkWrite ReplaceWorkRecord(long n, const WorkBytes& asRead);

// Whether `file` holds every acrostic that an Add or an Edit of this run
// wrote and that this run has not marked deleted since (marks aside): what
// the creator would lose if another program's file took the place of its
// own.
bool HoldsWhatThisRunWrote(platform::RecordFile& file);
// Whether an Add or an Edit of this run wrote an acrostic that it has not
// marked deleted since.
bool ThisRunWroteAcrostics();
// Whether a write of this run found the file changed by another program
// since it was opened, and made the write on that program's file.
bool AnotherProgramWroteSinceOpen();

// Whole records of `file` as bytes, without raising: false with errno.
bool ReadWholeRecords(platform::RecordFile& file, std::vector<WorkBytes>& records);

}  // namespace oq::puzzle
