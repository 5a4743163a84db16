// The page: a fixed frame of HTML around the style, the acrostics as JSON and
// the script. Nothing of a puzzle file goes into the markup: the records'
// texts travel only inside the JSON, where no "<", ">" or "&" is left to end
// the element or start markup, and the script sets them as text. The policy
// names the inline script and style by their hashes, so a browser runs
// nothing else, whatever a record holds.
#include "make/make_html.h"

#include <cstddef>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "make/make_commands.h"
#include "make/make_digest.h"
#include "make/make_export.h"
#include "make/make_files.h"
#include "make/make_page_assets.h"
#include "make/make_print.h"
#include "make/make_puzzle_reader.h"
#include "platform/text_screen.h"
#include "puzzle/puzzle_file.h"

namespace oq::make {

namespace {

// UTF-8 as a JSON string that may stand inside a <script> element: besides
// the quote, the backslash and the control codes, the markup characters and
// the two line separators JavaScript once took for line ends are escaped.
std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto u = static_cast<unsigned char>(utf8[i]);
    char escaped[8];
    if (u == '"' || u == '\\') {
      out += '\\';
      out += utf8[i];
    } else if (u < 0x20 || u == '<' || u == '>' || u == '&') {
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else if (u == 0xE2 && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(utf8[i + 2]) == 0xA8 || static_cast<unsigned char>(utf8[i + 2]) == 0xA9)) {
      out += static_cast<unsigned char>(utf8[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out += utf8[i];
    }
  }
  return out + "\"";
}

// A text of a record as the player shows it.
std::string Shown(const std::string& cp437) { return JsonString(platform::Cp437ToUtf8(cp437)); }

// A cell's character, one for each byte: the page's rules compare cells by
// these, so byte 0, which the screen shows as a space, keeps a character of
// its own (the page shows it as a space too).
std::string CellCharacter(uint8_t ch) {
  return ch == 0 ? std::string(1, '\0') : platform::Cp437ToUtf8(std::string(1, static_cast<char>(ch)));
}

// Rows 1..rows (or pool rows 5..4 + rows) of the record's characters.
std::string RowsJson(const puzzle::AcrosticRecord& record, int firstRow) {
  std::string out = "[";
  for (int k = 0; k < record.rows; ++k) {
    std::string row;
    for (int c = 1; c <= record.columns; ++c) row += CellCharacter(record.cell(c, firstRow + k).answer);
    out += (k ? "," : "") + JsonString(row);
  }
  return out + "]";
}

std::string Hash(const std::string& text) { return "'sha256-" + Base64(Sha256(text)) + "'"; }

}  // namespace

std::string PositionKey(const puzzle::AcrosticRecord& record, const std::string& author) {
  // The acrostic as it was made: its start position, with nothing placed or
  // highlighted in any cell.
  puzzle::AcrosticRecord made = record;
  puzzle::RestoreStartPosition(made);
  for (auto& column : made.cells)
    for (puzzle::Cell& cell : column) cell.origin = 0, cell.highlight = 0;
  const puzzle::AcrosticBytes bytes = puzzle::EncodeAcrostic(made);
  const std::string identity = author + std::string(1, '\0') + std::string(bytes.begin(), bytes.end());
  return "oquilane:" + Hex(Sha256(identity)).substr(0, 32);
}

std::string PageData(const std::string& title, const std::string& author, const std::vector<PageAcrostic>& acrostics) {
  std::string json = "{\"title\":" + JsonString(title) + ",\"author\":" + Shown(author) + ",\"acrostics\":[";
  const char* comma = "";
  for (const PageAcrostic& a : acrostics) {
    const puzzle::AcrosticRecord& r = a.record;
    json += comma;
    json += "\n{\"number\":" + std::to_string(a.number) + ",\"key\":" + JsonString(PositionKey(r, author)) +
            ",\"clue\":" + Shown(r.description.str()) + ",\"sentence\":" + Shown(r.completionSentence.str()) +
            ",\"phrase\":" + Shown(HiddenPhraseOf(r)) + ",\"columns\":" + std::to_string(r.columns) +
            ",\"grid\":" + RowsJson(r, 1) + ",\"pools\":" + RowsJson(r, 5) + "}";
    comma = ",";
  }
  return json + "]}";
}

std::string HtmlPage(const std::string& title, const std::string& author, const std::vector<PageAcrostic>& acrostics) {
  const std::string& script = PageScript();
  const std::string& style = PageStyle();
  const std::string policy = "default-src 'none'; script-src " + Hash(script) + "; style-src " + Hash(style) +
                             "; img-src data:; base-uri 'none'; form-action 'none'";
  std::string page;
  page += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  page += "<meta http-equiv=\"Content-Security-Policy\" content=\"" + policy + "\">\n";
  page += "<title>Oquilane acrostics</title>\n";
  // An icon of nothing, so that a browser asks no server for one.
  page += "<link rel=\"icon\" href=\"data:,\">\n";
  page += "<style>" + style + "</style>\n</head>\n<body>\n";
  page += "<noscript><p class=\"no-script\">These acrostics are played in the browser: they need JavaScript, "
          "which is turned off here.</p></noscript>\n";
  page += "<main id=\"page\"></main>\n";
  page += "<script type=\"application/json\" id=\"acrostics\">" + PageData(title, author, acrostics) + "</script>\n";
  page += "<script>" + script + "</script>\n</body>\n</html>\n";
  return page;
}

std::string PuzzleTitle(const std::string& puzzlePath) {
  const std::size_t slash = puzzlePath.rfind('/');
  std::string base = slash == std::string::npos ? puzzlePath : puzzlePath.substr(slash + 1);
  const std::size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  return base;
}

std::string HtmlFileName(const std::string& puzzlePath) { return PuzzleTitle(puzzlePath) + ".html"; }

int ExportHtmlPage(const std::string& path, const std::vector<int>& numbers, ExportTarget& target,
                   std::ostream& out, std::ostream& err) {
  std::vector<PageAcrostic> acrostics;
  std::string author;
  const int status = ForEachAcrostic(path, numbers, err, [&](const ChosenAcrostic& chosen) {
    author = chosen.author;
    acrostics.push_back({chosen.record, chosen.number});
  });
  // Every acrostic asked for was missing or damaged: no page of nothing.
  if (acrostics.empty()) return kMakeRefused;
  // The file's name as a message shows it: a name that is not UTF-8 has its
  // bytes written out rather than put in the page as they are.
  WriteExportFile(target, HtmlFileName(path), HtmlPage(Printable(PuzzleTitle(path)), author, acrostics), out, err);
  return status;
}

std::string HtmlExportHelpText() {
  return "--export html writes the acrostics N of PUZZLE.OQL (all that a player is\n"
         "offered when none is named) as one web page, NAME.html after the puzzle\n"
         "file (CLASSICS.html), in the current folder or in DIR, replacing a file of\n"
         "that name. The page plays them as the board does, in any browser, opened\n"
         "from the disk or from any web server: it is one file that loads nothing\n"
         "else. It lists the acrostics by number and clue; each shows its clue, the\n"
         "grid with its blank squares, the pools under the columns and the completion\n"
         "text. The arrow keys move the highlight, Space or Enter (or a click or a\n"
         "tap) picks a letter up from a pool and puts it down in a square of its\n"
         "column, or takes it back; F5 (or T) is practice mode, F6 (or C) fills in one\n"
         "letter, F2 (or R) starts again, F1 (or H) is the help and Esc goes back to\n"
         "the list. When the grid is right the page says so and names the hidden\n"
         "phrase. The browser keeps each acrostic's position for the next visit.\n"
         "A damaged acrostic, or a number the file does not hold, is reported and\n"
         "left out; the exit status is then 1.\n";
}

}  // namespace oq::make
