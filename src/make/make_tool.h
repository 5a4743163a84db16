// oquilane-make: builds a working file and its puzzle file from a text file
// (make_input.h) instead of the entry screens, through the creator's own Add
// and Quit steps on the program-wide WorkRecord buffer and working file, so
// the files are the ones the creator writes for the same entries. Each
// command has a file of its own (make_commands.h).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "make/make_input.h"
#include "puzzle/work_record.h"

namespace oq::make {

// The Add steps of compose/add_steps.h on one entry; a refusal is placed at
// the line of its field's key and named after the key. `work` is then as far
// as the steps got.
bool ComposeFromEntry(const MakeEntry& entry, puzzle::WorkRecord& work, MakeError& error);

// Every refusal the creator's steps give the fields of `entry` that were read
// (MakeEntry's flags), not only the first: a blank description does not hide
// a phrase of the wrong length. A field that was not read is not judged, and
// neither is what depends on it: without a quotation that can be laid out
// there is no grid for the phrase to fill. Adds nothing exactly when
// ComposeFromEntry accepts an entry whose fields were all read.
void AddEntryProblems(const MakeEntry& entry, MakeErrors& errors);

// The whole program: arguments without the program name; returns the exit
// status. Files are read and written in the current directory. Models one run
// of the program, so the generator starts from its start-of-run state.
int RunMake(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace oq::make
