// oquilane-make: builds a working file and its puzzle file from a text file
// (make_input.h) instead of the entry screens, through the creator's own Add
// and Quit steps on the program-wide WorkRecord buffer and working file, so
// the files are the ones the creator writes for the same entries. Each
// command has a file of its own (make_commands.h).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "creator/make_input.h"
#include "puzzle/work_record.h"

namespace oq::creator {

// The steps of one Add between the zeroed record and the save, as the entry
// screens take them: quotation and layout, description, grid, hidden phrase,
// completion sentence, pools and filler row. Stops at the first refusal and
// returns it; `work` is then as far as the steps got. Draws one number from the
// generator when it gets to the pools.
bool ComposeFromEntry(const MakeEntry& entry, puzzle::WorkRecord& work, MakeError& error);

// Lays out the quotation lines on a fresh record the way the quotation screen
// does; returns the layout code and leaves the upper-cased result in `work`.
int LayOutLines(const std::string& line1, const std::string& line2, puzzle::WorkRecord& work);

// The whole program: arguments without the program name; returns the exit
// status. Files are read and written in the current directory. Models one run
// of the program, so the generator starts from its start-of-run state.
int RunMake(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// What --help prints: the usage lines, each command's paragraphs and the
// exit statuses.
std::string MakeHelpText();

}  // namespace oq::creator
