// oquilane-make --export html: a puzzle file's acrostics as one web page
// that plays them as the game's board does, for people who never open a
// terminal. The page is one file that loads nothing: its style, its script
// (src/make/web/, built into the program) and the acrostics as data, under a
// Content-Security-Policy that lets the browser run that script and apply
// that style and nothing else. The puzzle file is only read.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "puzzle/acrostic_record.h"

namespace oq::make {

// One acrostic of the page and its number in the puzzle file.
struct PageAcrostic {
  puzzle::AcrosticRecord record;
  int number = 0;
};

// The whole page, in UTF-8. `author` and the records' texts are CP437 bytes,
// shown as the player shows them; `title` names the puzzle file. Each
// acrostic starts from its start position, whatever was saved in it.
std::string HtmlPage(const std::string& title, const std::string& author, const std::vector<PageAcrostic>& acrostics);

// The data the page plays, as the JSON its script reads: text for a
// <script type="application/json"> element, with no "<", ">" or "&" in it.
std::string PageData(const std::string& title, const std::string& author, const std::vector<PageAcrostic>& acrostics);

// The name under which the page keeps a player's position in the browser:
// the same for an acrostic wherever it is published and whatever position
// was saved in its record, another for any other acrostic or author.
std::string PositionKey(const puzzle::AcrosticRecord& record, const std::string& author);

// "CLASSICS.html" for ".../CLASSICS.OQL", and the name without the extension
// the page shows ("CLASSICS").
std::string HtmlFileName(const std::string& puzzlePath);
std::string PuzzleTitle(const std::string& puzzlePath);

// --export html, once the arguments are read (make_export.cpp): the page of
// acrostics `numbers` of the file (all when empty), into `folder`. Returns
// the exit status; a write that fails raises IoError, as the JPZ export's.
struct ExportTarget;  // make_export.h

int ExportHtmlPage(const std::string& path, const std::vector<int>& numbers, ExportTarget& target,
                   std::ostream& out, std::ostream& err);

std::string HtmlExportHelpText();

}  // namespace oq::make
