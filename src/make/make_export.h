// oquilane-make --export jpz: a puzzle file's acrostics as drop quotes for the
// web's crossword solvers, one Crossword Compiler applet file (.jpz) each.
// The column letters stand as given "clue" cells above the grid, so that a
// solver types the quotation into the white squares as one word, and the
// letters left over into a second word below it, the hidden phrase. The
// file is only read, like --print's (make_print.h).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "puzzle/acrostic_record.h"

namespace oq::make {

// The letters a solver types; every other character of the grid is given.
bool IsTypedLetter(uint8_t ch);

// The whole document of one acrostic that passed the record check, in UTF-8:
// `author` and the record's texts are CP437 bytes, shown as the player shows
// them. The grid is the record's start position, whatever was saved in it.
std::string JpzDocument(const puzzle::AcrosticRecord& record, const std::string& author);

// "CLASSICS-3.jpz" for acrostic 3 of ".../CLASSICS.OQL": the file's name
// without its folder and extension, then the number.
std::string JpzFileName(const std::string& puzzlePath, int number);

// The arguments after "--export"; returns the exit status.
int RunExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string ExportHelpText();

}  // namespace oq::make
