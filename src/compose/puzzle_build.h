// What the creator does with its files on the way out: the working file is
// compacted (acrostics marked deleted are dropped) and the puzzle file is
// written anew from it, record for record. Also the copy of the working
// record's acrostic into the shared acrostic record that the creator's screens
// draw from. Record I/O itself is in puzzle/work_file.h and puzzle/puzzle_file.h.
//
// Neither step ever leaves the author without a whole file, nor touches a
// file of anyone else's: each new file is written under a temporary name of
// its own with the writers' lock on the old one held, forced onto the disk
// and then put in the old one's place in one step
// (platform::WriteFileAtomically). The compaction replaces only the working
// file the creator holds, while the name still holds it unchanged; a file
// another program put there or wrote is read again first (QuitWorkFile). A
// failure on the way raises IoError with the old file in place and the
// temporary removed; the caller says so.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/files/atomic_write.h"
#include "puzzle/work_record.h"

namespace oq::compose {

// WorkRecordBuffer()'s acrostic into WorkingRecord(): rows, columns, the
// description, all cells, the completion sentence and the whole filler row.
// fillerCount is not copied, and the bytes past a text's length in the
// destination stay as they were.
void CopyToAcrosticRecord();

// The puzzle file of a working file as the creator found it when it opened
// the working file (nullopt: there was none): Quit removes a puzzle file
// only while it is still that one, never one another program wrote since.
using PuzzleFileSeen = std::optional<platform::FileIdentity>;
PuzzleFileSeen LookAtPuzzleFile(const std::string& workFileName);

enum class Compacted {
  // An acrostic is left: the compacted file is open at record 0 and holds
  // the writers' lock until the handle is closed or unlocked, so that the
  // puzzle file is built from it before another writer of ours changes it.
  kCompacted,
  // No acrostic was left: the working file is removed, and the puzzle file
  // of the same base name with it when it is still the one `puzzleSeen`
  // describes.
  kRemoved,
  // Nothing was written: the name holds another file than the handle's, or
  // the handle's changed.
  kNotTheFileOpened,
};
// Drops the records marked deleted from the open working file (opened under
// `workFileName` when none is open) by writing it anew in the place of the
// file the handle holds. Whole records only: an incomplete last record goes.
Compacted CompactWorkFile(const std::string& workFileName, const PuzzleFileSeen& puzzleSeen);

// Writes the puzzle file `puzzleFileName` anew from every record of the open
// working file, the header first. Each puzzle record is bytes 258..2759 of
// its working record, fillerCount (the hidden phrase's length) included.
// Afterwards the puzzle file is closed and the working file open at its end.
// Answers 0, or the errno of the folder's flush when only that failed: the
// file is in place then, but a power loss may undo it. A working file named
// like the puzzle file is refused (IoError 5) rather than overwritten. With
// `lockHeld` the caller holds the writers' lock on the puzzle file already.
int BuildPuzzleFile(const std::string& puzzleFileName, bool lockHeld = false);

// Quit's work on the files: the compaction, then the build while an acrostic
// is left. When the working file under the name is no longer the one the
// handle holds (another creator wrote it, oquilane-make --force replaced
// it), nothing is written over it unread: if it holds every acrostic this
// run wrote, it is taken as it is and compacted and built from; otherwise
// the handle's file is kept under a new name and the files of the name are
// left as they are. A working file another program wrote since it was
// opened (here, or by a write of this run made on that program's file) is
// never removed, even with no acrostic left.
struct QuitResult {
  enum Outcome {
    kBuilt,
    kRemoved,
    // The name holds another program's file, which holds what this run
    // wrote but no acrostic to build, or nothing at all: nothing was
    // written.
    kLeftAlone,
    // The name holds another program's file without some acrostic of this
    // run: the handle's file is kept as `keptAs`.
    kKeptAside,
    // As kKeptAside, but the handle's file could not be written under a new
    // name (`error`): it is only in the handle now, and nothing was written.
    kNotKept,
  };
  Outcome outcome = kBuilt;
  int error = 0;
  // kBuilt: the errno of a puzzle file's folder that could not be flushed.
  int flushError = 0;
  // The working file was read again from the name first.
  bool reread = false;
  std::string keptAs;
};
QuitResult QuitWorkFile(const std::string& workFileName, const PuzzleFileSeen& puzzleSeen);

// `records` as a new working file beside `workFileName`, under the first of
// NAME1.oqs to NAME99.oqs (the end of a long NAME giving way to the number)
// whose name and puzzle file's name are free, never over a file: the name
// made, or "" with `error`.
std::string KeepAsNewWorkFile(const std::string& workFileName, const std::vector<puzzle::WorkBytes>& records,
                              int& error);

// The puzzle file made from a working file: the part of its name before the
// first "." followed by ".OQL".
std::string PuzzleFileName(const std::string& workFileName);

}  // namespace oq::compose
