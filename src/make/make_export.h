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

// The arguments after "--export"; returns the exit status. The format's
// word picks the export: jpz here, html in make_html.h.
int RunExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string ExportHelpText();

// Where the files of one export go: the folder given with -o (empty: the
// current one), made when the first file goes into it where it is not there
// yet; and what was being made when a write failed, which RunExport's error
// line names.
struct ExportTarget {
  std::string folder;
  bool makeFolder = false;
  std::string making;
  const char* failed = "could not be written";
};

// What every format writes a file with: NAME in the target's folder (made
// first where it must be), through the atomic writer, "wrote PATH" on `out`,
// a folder that could not be flushed said on `err`; a write that fails
// raises IoError, which RunExport reports with its number.
void WriteExportFile(ExportTarget& target, const std::string& name, const std::string& text, std::ostream& out,
                     std::ostream& err);
// NAME in the folder given with -o (empty: the current one).
std::string InExportFolder(const std::string& folder, const std::string& name);

}  // namespace oq::make
