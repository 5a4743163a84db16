// The JPZ layout: the pools take the top rows of the applet's grid and the
// quotation the rows below them, the way the web's drop quotes are drawn, so
// a solver shows the column letters above the squares they drop into and
// lets the player type the quotation as one word, row after row. Every text
// goes out as the Unicode of its CP437 bytes, escaped, so no byte of a
// record can break the XML or reach a solver as markup.
#include "make/make_export.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>

#include "make/make_commands.h"
#include "make/make_files.h"
#include "make/make_puzzle_reader.h"
#include "platform/files/atomic_write.h"
#include "platform/runtime_error.h"
#include "platform/text_screen.h"

namespace oq::make {

namespace {

constexpr const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// What the screen says under the pools, less the way to the pools, which
// lie above the grid here.
constexpr const char kLeftOverLeadIn[] = "The letters which are left over will ";

constexpr const char kHowToSolve[] =
    "A drop quote: the white squares hold a quotation, read row by row from left to right, with "
    "a black square between two words; punctuation is given. The letters above each column go "
    "into the white squares of that column, each letter once, in an order for you to find. When "
    "the quotation is complete, the letters left over above the grid, read column by column, "
    "spell a hidden phrase, and the clue tells what it is.";

constexpr const char kCompletionLeadIn[] = "Congratulations, the quotation is complete! ";

// Text of our own (ASCII) or already UTF-8, made safe for an element or an
// attribute value alike.
std::string Escaped(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

// CP437 bytes of a record as the player shows them. The table gives every
// byte a character XML allows (the control codes their glyphs, 0 a space).
std::string FromRecord(const std::string& cp437) { return Escaped(platform::Cp437ToUtf8(cp437)); }
std::string FromRecord(uint8_t ch) { return FromRecord(std::string(1, static_cast<char>(ch))); }

std::string Position(int x, int y) {
  return "x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"";
}

// A cell the solver shows filled in and never lets the player change.
std::string GivenCell(int x, int y, uint8_t ch, const char* more = "") {
  const std::string shown = FromRecord(ch);
  return "        <cell " + Position(x, y) + " type=\"clue\" solution=\"" + shown + "\" solve-state=\"" + shown +
         "\"" + more + "/>\n";
}

}  // namespace

bool IsTypedLetter(uint8_t ch) { return ch >= 'A' && ch <= 'Z'; }

std::string JpzDocument(const puzzle::AcrosticRecord& record, const std::string& author) {
  const int columns = puzzle::UsedColumns(record), rows = puzzle::UsedRows(record);
  const std::string sentence = FromRecord(record.completionSentence.str());

  std::string cells, word;
  // The pools in their stored order, the bottom row closed by a bar so that
  // the letters stand apart from the grid.
  for (int k = 1; k <= rows; ++k)
    for (int c = 1; c <= columns; ++c)
      cells += GivenCell(c, k, record.cell(c, 4 + k).answer, k == rows ? " bottom-bar=\"true\"" : "");
  bool numbered = false;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) {
      const int y = rows + r;
      const uint8_t answer = record.cell(c, r).answer;
      if (answer == ' ') {
        cells += "        <cell " + Position(c, y) + " type=\"block\"/>\n";
      } else if (!IsTypedLetter(answer)) {
        cells += GivenCell(c, y, answer);
      } else {
        cells += "        <cell " + Position(c, y) + " solution=\"" + FromRecord(answer) + "\"" +
                 (numbered ? "" : " number=\"1\"") + "/>\n";
        numbered = true;
        word += "        <cells " + Position(c, y) + "/>\n";
      }
    }
  }

  std::string xml;
  xml += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  xml += "<crossword-compiler-applet xmlns=\"http://crossword.info/xml/crossword-compiler-applet\">\n";
  xml += "  <applet-settings cursor-color=\"#00B100\" selected-cells-color=\"#80FF80\">\n";
  xml += "    <completion only-if-correct=\"true\">" + std::string(kCompletionLeadIn) + kLeftOverLeadIn + sentence +
         "</completion>\n";
  xml += "    <actions buttons-layout=\"left\">\n";
  xml += "      <reveal-word label=\"Reveal Word\"/>\n";
  xml += "      <reveal-letter label=\"Reveal Letter\"/>\n";
  xml += "      <check label=\"Check\"/>\n";
  xml += "      <solution label=\"Solution\"/>\n";
  xml += "      <pencil label=\"Pencil\"/>\n";
  xml += "    </actions>\n";
  xml += "  </applet-settings>\n";
  xml += "  <rectangular-puzzle xmlns=\"http://crossword.info/xml/rectangular-puzzle\" alphabet=\"" +
         std::string(kAlphabet) + "\">\n";
  xml += "    <metadata>\n";
  xml += "      <title>" + FromRecord(record.description.str()) + "</title>\n";
  xml += "      <creator>" + FromRecord(author) + "</creator>\n";
  xml += "      <description>" + Escaped(kHowToSolve) + "</description>\n";
  xml += "    </metadata>\n";
  xml += "    <crossword>\n";
  xml += "      <grid width=\"" + std::to_string(columns) + "\" height=\"" + std::to_string(2 * rows) + "\">\n";
  xml += "        <grid-look numbering-scheme=\"normal\"/>\n";
  xml += cells;
  xml += "      </grid>\n";
  // A grid of blank and given squares only has no word; a solver then has
  // nothing to type and the file is still whole.
  if (!word.empty()) {
    xml += "      <word id=\"1\">\n" + word + "      </word>\n";
    xml += "      <clues ordering=\"normal\">\n";
    xml += "        <title><b>Quotation</b></title>\n";
    xml += "        <clue word=\"1\" number=\"1\">" + std::string(kLeftOverLeadIn) + sentence + "</clue>\n";
    xml += "      </clues>\n";
  }
  xml += "    </crossword>\n";
  xml += "  </rectangular-puzzle>\n";
  xml += "</crossword-compiler-applet>\n";
  return xml;
}

std::string JpzFileName(const std::string& puzzlePath, int number) {
  const std::size_t slash = puzzlePath.rfind('/');
  std::string base = slash == std::string::npos ? puzzlePath : puzzlePath.substr(slash + 1);
  const std::size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  return base + "-" + std::to_string(number) + ".jpz";
}

namespace {

constexpr uint16_t kSegment = 0x0006;
constexpr const char kExportUsage[] = "--export jpz PUZZLE.OQL [N...] [-o DIR]";

// Writes `text` as the file `path`, which only ever holds its old contents or
// the whole new ones (platform::WriteFileAtomically). A failure raises
// IoError, with the old file kept and nothing of the new one left. Answers
// the errno of a folder that could not be flushed, else 0.
int WriteWholeFile(const std::string& path, const std::string& text) {
  const platform::ReplaceResult r = platform::WriteFileAtomically(path, text);
  if (r.Saved()) return r.error;
  if (r.error == EWOULDBLOCK) throw BusyFile{path};
  uint16_t offset = 0x0050;
  switch (r.failedStep) {
    case platform::WriteStep::kPrepare: offset = 0x0010; break;
    case platform::WriteStep::kContent: offset = 0x0020; break;
    case platform::WriteStep::kFlush: offset = 0x0030; break;
    default: break;
  }
  platform::RaiseIoError(platform::IoCodeFromErrno(r.error, platform::kDiskWriteError),
                         platform::MakeSite(kSegment, offset), r.error);
}

std::string InFolder(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder == ".") return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

int Usage(const std::string& problem, std::ostream& err) {
  err << kMakeProgram << ": " << problem << "\n"
      << "usage: " << kMakeProgram << " " << kExportUsage << "\n";
  return kMakeWrongArguments;
}

std::string ExportHelp() { return ExportHelpText(); }

}  // namespace

int RunExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return Usage("which format? jpz is the one there is", err);
  if (args[0] != "jpz") return Usage("cannot export as \"" + Printable(args[0]) + "\": jpz is the one format", err);
  std::string path, folder;
  std::vector<int> numbers;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    int number = 0;
    if (a == "-o") {
      if (i + 1 == args.size()) return Usage("-o needs a folder", err);
      folder = args[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage("unknown option " + Printable(a), err);
    } else if (path.empty()) {
      path = a;
    } else if (ParseAcrosticNumber(a, number)) {
      numbers.push_back(number);
    } else {
      return Usage("\"" + Printable(a) + "\" is not an acrostic number", err);
    }
  }
  if (path.empty()) return Usage("which puzzle file?", err);
  // A name query, as the directory search makes them, not a file operation.
  struct stat st {};
  if (!folder.empty() && (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) {
    err << kMakeProgram << ": " << Printable(folder) << ": not a folder to write into\n";
    return kMakeRefused;
  }

  try {
    return ForEachAcrostic(path, numbers, err, [&](const ChosenAcrostic& chosen) {
      const std::string target = InFolder(folder, JpzFileName(path, chosen.number));
      const int flush = WriteWholeFile(target, JpzDocument(chosen.record, chosen.author));
      out << "wrote " << Printable(target) << "\n";
      if (flush != 0)
        err << kMakeProgram << ": " << Printable(target) << " is written, but the folder could not be flushed ("
            << std::strerror(flush) << "): a power loss may undo it\n";
    });
  } catch (const platform::IoError& e) {
    err << platform::FormatRuntimeError(e) << "\n";
    return e.Code();
  }
}

MakeCommand ExportCommand() { return {"--export", "", kExportUsage, ExportHelp, RunExport}; }

std::string ExportHelpText() {
  return "--export jpz writes each acrostic N of PUZZLE.OQL (every acrostic a player\n"
         "is offered when none is named) as a drop quote for the web: a JPZ file, as\n"
         "the HTML5 crossword solvers play them, named after the puzzle file and the\n"
         "number (CLASSICS-3.jpz), in the current folder or in DIR, replacing a file\n"
         "of that name. Each holds the clue as its title, the author, how to solve a\n"
         "drop quote, the letters of each column's pool above the grid, the grid with\n"
         "its blank squares black and its punctuation given, the quotation as one\n"
         "word clued by the completion sentence, and a message for the solver who\n"
         "completes it; the hidden phrase is not in it beyond the pools' letters.\n"
         "Put the files on a web page that embeds such a solver. A damaged acrostic,\n"
         "or a number the file does not hold, is reported and skipped; the exit\n"
         "status is then 1.\n";
}

}  // namespace oq::make
