// The JPZ layout: the pools take the top rows of the applet's grid, the
// quotation the rows below them and the hidden phrase, after an empty row,
// the rows below that, the way the web's drop quotes are drawn: a solver
// shows the column letters above the squares they drop into, lets the player
// type the quotation as one word, row after row, and then the letters left
// over as a second word. Every text goes out as the Unicode of its CP437
// bytes, escaped, so no byte of a record can break the XML or reach a solver
// as markup.
#include "make/make_export.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "make/make_commands.h"
#include "make/make_files.h"
#include "make/make_html.h"
#include "make/make_print.h"
#include "make/make_puzzle_reader.h"
#include "platform/files/atomic_write.h"
#include "platform/files/temporary_files.h"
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
    "spell a hidden phrase: type it into the squares below the grid, whose clue tells what it is.";

constexpr const char kQuotationComplete[] = "Congratulations, the quotation is complete! ";
constexpr const char kBothComplete[] = "Congratulations, the quotation and the hidden phrase are complete! ";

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

// A place in the applet's grid that holds no square: a solver draws nothing
// there and asks nothing of it.
std::string VoidCell(int x, int y) { return "        <cell " + Position(x, y) + " type=\"void\"/>\n"; }

// A word the player types, its squares in order, and the clue shown for it.
struct Word {
  int number = 0;
  std::string squares;
  std::string title, clue;
};

// The squares of the words, numbered in the order the words begin: a blank
// black, a letter one for the player to type, any other character given.
class WordSquares {
 public:
  explicit WordSquares(std::string& cells) : cells_(cells) {}
  void Add(int x, int y, uint8_t ch, Word& word) {
    if (ch == ' ') {
      cells_ += "        <cell " + Position(x, y) + " type=\"block\"/>\n";
    } else if (!IsTypedLetter(ch)) {
      cells_ += GivenCell(x, y, ch);
    } else {
      const bool first = word.squares.empty();
      if (first) word.number = ++numbers_;
      cells_ += "        <cell " + Position(x, y) + " solution=\"" + FromRecord(ch) + "\"" +
                (first ? " number=\"" + std::to_string(word.number) + "\"" : std::string()) + "/>\n";
      word.squares += "        <cells " + Position(x, y) + "/>\n";
    }
  }

 private:
  std::string& cells_;
  int numbers_ = 0;
};

}  // namespace

bool IsTypedLetter(uint8_t ch) { return ch >= 'A' && ch <= 'Z'; }

std::string JpzDocument(const puzzle::AcrosticRecord& record, const std::string& author) {
  const int columns = puzzle::UsedColumns(record), rows = puzzle::UsedRows(record);
  const std::string sentence = FromRecord(record.completionSentence.str());
  const std::string phrase = HiddenPhraseOf(record);

  std::string cells;
  // The pools hold only what the player places: the grid gives its
  // punctuation already, and a mark left in a pool would stand among the
  // hidden phrase's letters at the end. What remains keeps its stored order
  // and stands on the grid, the bottom row closed by a bar so that the
  // letters stand apart from the squares below.
  std::vector<std::string> pools(static_cast<std::size_t>(columns));
  for (int c = 1; c <= columns; ++c)
    for (int k = 1; k <= rows; ++k)
      if (IsTypedLetter(record.cell(c, 4 + k).answer))
        pools[static_cast<std::size_t>(c - 1)] += static_cast<char>(record.cell(c, 4 + k).answer);
  for (int k = 1; k <= rows; ++k)
    for (int c = 1; c <= columns; ++c) {
      const std::string& pool = pools[static_cast<std::size_t>(c - 1)];
      const int above = rows - static_cast<int>(pool.size());
      if (k <= above)
        cells += VoidCell(c, k);
      else
        cells += GivenCell(c, k, static_cast<uint8_t>(pool[static_cast<std::size_t>(k - above - 1)]),
                           k == rows ? " bottom-bar=\"true\"" : "");
    }

  WordSquares squares(cells);
  Word quotation{0, "", "Quotation", FromRecord(record.description.str())};
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= columns; ++c) squares.Add(c, rows + r, record.cell(c, r).answer, quotation);

  // After an empty row, the hidden phrase in rows as wide as the grid, each
  // centred under it.
  int height = 2 * rows;
  Word hidden{0, "", "Hidden phrase", kLeftOverLeadIn + sentence};
  if (!phrase.empty()) {
    ++height;
    for (int c = 1; c <= columns; ++c) cells += VoidCell(c, height);
    for (std::size_t from = 0; from < phrase.size(); from += static_cast<std::size_t>(columns)) {
      ++height;
      const std::string part = phrase.substr(from, static_cast<std::size_t>(columns));
      const int left = (columns - static_cast<int>(part.size())) / 2;
      for (int c = 1; c <= columns; ++c) {
        const int i = c - 1 - left;
        if (i < 0 || i >= static_cast<int>(part.size()))
          cells += VoidCell(c, height);
        else
          squares.Add(c, height, static_cast<uint8_t>(part[static_cast<std::size_t>(i)]), hidden);
      }
    }
  }
  // A grid of blank and given squares only has no word; a solver then has
  // nothing to type and the file is still whole.
  std::vector<const Word*> words;
  for (const Word* word : {&quotation, &hidden})
    if (!word->squares.empty()) words.push_back(word);

  std::string xml;
  xml += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  xml += "<crossword-compiler-applet xmlns=\"http://crossword.info/xml/crossword-compiler-applet\">\n";
  xml += "  <applet-settings cursor-color=\"#00B100\" selected-cells-color=\"#80FF80\">\n";
  xml += "    <completion only-if-correct=\"true\">" +
         std::string(hidden.squares.empty() ? kQuotationComplete : kBothComplete) + kLeftOverLeadIn + sentence +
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
  xml += "      <grid width=\"" + std::to_string(columns) + "\" height=\"" + std::to_string(height) + "\">\n";
  xml += "        <grid-look numbering-scheme=\"normal\"/>\n";
  xml += cells;
  xml += "      </grid>\n";
  for (const Word* word : words)
    xml += "      <word id=\"" + std::to_string(word->number) + "\">\n" + word->squares + "      </word>\n";
  for (const Word* word : words) {
    const std::string number = std::to_string(word->number);
    xml += "      <clues ordering=\"normal\">\n";
    xml += "        <title><b>" + word->title + "</b></title>\n";
    xml += "        <clue word=\"" + number + "\" number=\"" + number + "\">" + word->clue + "</clue>\n";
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
constexpr const char kExportUsage[] = "--export jpz|html PUZZLE.OQL [N...] [-o DIR]";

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

// A folder's name without the slashes that may end it.
std::string Unslashed(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// The folder that holds `folder`: "." for a name of the current folder.
std::string ParentOf(const std::string& folder) {
  const std::string name = Unslashed(folder);
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

// A name query, as the directory search makes them, not a file operation.
bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes the folder -o names, in a folder that is there. Another program may
// have made it meanwhile. A failure raises IoError; answers the errno of a
// parent folder that could not be flushed, else 0.
int MakeFolder(const std::string& folder) {
  if (::mkdir(folder.c_str(), 0777) != 0 && !(errno == EEXIST && IsFolder(folder))) {
    const int err = errno;
    platform::RaiseIoError(platform::IoCodeFromErrno(err, platform::kDiskWriteError),
                           platform::MakeSite(kSegment, 0x0008), err);
  }
  // Its entry, like a file's, is forced onto the disk before anything is
  // said to be written into it.
  return platform::FlushFolderOf(platform::TheFileOps(), Unslashed(folder));
}

int Usage(const std::string& problem, std::ostream& err) {
  err << kMakeProgram << ": " << problem << "\n"
      << "usage: " << kMakeProgram << " " << kExportUsage << "\n";
  return kMakeWrongArguments;
}

std::string ExportHelp() { return ExportHelpText() + "\n" + HtmlExportHelpText(); }

}  // namespace

std::string InExportFolder(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder == ".") return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

void WriteExportFile(ExportTarget& target, const std::string& name, const std::string& text, std::ostream& out,
                     std::ostream& err) {
  const auto notFlushed = [&err](const std::string& what, const char* done, int flush) {
    err << kMakeProgram << ": " << Printable(what) << " is " << done << ", but the folder could not be flushed ("
        << std::strerror(flush) << "): a power loss may undo it\n";
  };
  if (target.makeFolder) {
    target.making = target.folder;
    target.failed = "could not be made";
    const int flush = MakeFolder(target.folder);
    if (flush != 0) notFlushed(target.folder, "made", flush);
    target.makeFolder = false;
    target.failed = "could not be written";
  }
  const std::string path = InExportFolder(target.folder, name);
  target.making = path;
  const int flush = WriteWholeFile(path, text);
  target.making.clear();
  out << "wrote " << Printable(path) << "\n";
  if (flush != 0) notFlushed(path, "written", flush);
}

int RunExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return Usage("which format? jpz or html", err);
  const std::string& format = args[0];
  if (format != "jpz" && format != "html")
    return Usage("cannot export as \"" + Printable(format) + "\": the formats are jpz and html", err);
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
  // A folder that is not there is made in the one that is, when the first
  // file goes into it: a run that writes nothing leaves nothing behind.
  bool makeFolder = false;
  if (!folder.empty() && !IsFolder(folder)) {
    struct stat st {};
    const bool named = ::lstat(folder.c_str(), &st) == 0;
    if (named || !IsFolder(ParentOf(folder))) {
      err << kMakeProgram << ": " << Printable(folder) << ": not a folder to write into"
          << (named ? "" : ", and " + Printable(ParentOf(folder)) + " is no folder to make it in") << "\n";
      return kMakeRefused;
    }
    makeFolder = true;
  }

  ExportTarget target;
  target.folder = folder;
  target.makeFolder = makeFolder;
  try {
    if (format == "html") return ExportHtmlPage(path, numbers, target, out, err);
    return ForEachAcrostic(path, numbers, err, [&](const ChosenAcrostic& chosen) {
      WriteExportFile(target, JpzFileName(path, chosen.number), JpzDocument(chosen.record, chosen.author), out,
                      err);
    });
  } catch (const platform::IoError& e) {
    if (!target.making.empty())
      err << kMakeProgram << ": " << Printable(target.making) << " " << target.failed << ": "
          << platform::WriteFailureReason(e.SystemError()) << "\n";
    err << platform::FormatRuntimeError(e) << "\n";
    return e.Code();
  }
}

MakeCommand ExportCommand() { return {"--export", "", kExportUsage, ExportHelp, RunExport}; }

std::string ExportHelpText() {
  return "--export jpz writes each acrostic N of PUZZLE.OQL (every acrostic a player\n"
         "is offered when none is named) as a drop quote for the web: a JPZ file, as\n"
         "the HTML5 crossword solvers play them, named after the puzzle file and the\n"
         "number (CLASSICS-3.jpz), in the current folder or in DIR (made when it is\n"
         "not there, in a folder that is), replacing a file of that name. Each holds the clue as its title, the author, how to solve a\n"
         "drop quote, the letters of each column's pool above the grid (only the\n"
         "letters: the grid gives the punctuation), the grid with its blank squares\n"
         "black and its punctuation given, the quotation as one word clued by the\n"
         "clue, below it a row of squares for the hidden phrase as a second word\n"
         "clued by the completion sentence, and a message for the solver who\n"
         "completes both.\n"
         "Put the files on a web page that embeds such a solver. A damaged acrostic,\n"
         "or a number the file does not hold, is reported and skipped; the exit\n"
         "status is then 1.\n";
}

}  // namespace oq::make
