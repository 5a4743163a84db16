// Pages are put together as lines of CP437 bytes in the screen's columns,
// with the frame in the board's own characters, and only then turned into
// the output's character set; so the paper grid is the screen's grid, and no
// byte of a record (a control code, a form feed) can reach the output as it
// is. The acrostics come checked from the reader --export shares
// (make_puzzle_reader.h).
#include "make/make_print.h"

#include <langinfo.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <ostream>

#include "make/make_commands.h"
#include "compose/puzzle_grade.h"
#include "make/make_files.h"
#include "make/make_grade.h"
#include "make/make_puzzle_reader.h"
#include "platform/text_screen.h"
#include "puzzle/board_layout.h"
#include "text/text_helpers.h"

namespace oq::make {

namespace {

constexpr int kCompletionColumn = 12;  // where the screen writes the completion text

// CP437 codes of the frame, as the board draws it.
constexpr uint8_t kDoubleVertical = 186, kSingleVertical = 179;
constexpr uint8_t kDoubleHorizontal = 205, kSingleHorizontal = 196;
struct FrameLineGlyphs {
  uint8_t first, run, joint, last;
};
constexpr FrameLineGlyphs kGridTop = {201, kDoubleHorizontal, 209, 187};     // ╔═╤╗
constexpr FrameLineGlyphs kCellLine = {kDoubleVertical, ' ', kSingleVertical, kDoubleVertical};  // ║ │║
constexpr FrameLineGlyphs kSeparator = {199, kSingleHorizontal, 197, 182};  // ╟─┼╢
constexpr FrameLineGlyphs kPoolTop = {204, kDoubleHorizontal, 216, 185};     // ╠═╪╣
constexpr FrameLineGlyphs kBottom = {200, kDoubleHorizontal, 207, 188};      // ╚═╧╝

char AsciiOf(uint8_t ch) {
  switch (ch) {
    case kDoubleVertical:
    case kSingleVertical:
      return '|';
    case kDoubleHorizontal:
      return '=';
    case kSingleHorizontal:
      return '-';
    case 201: case 187: case 200: case 188: case 204: case 185:
    case 209: case 216: case 207: case 199: case 182: case 197:
      return '+';
    default:
      return ch >= 0x20 && ch < 0x7F ? static_cast<char>(ch) : '?';
  }
}

// One line of the page, without its trailing blanks, in the output's
// characters: every CP437 byte becomes exactly one character.
std::string Render(const std::string& line, PageCharset charset) {
  const std::string trimmed = text::TrimRight(line, ' ');
  if (charset == PageCharset::kUtf8) return platform::Cp437ToUtf8(trimmed);
  std::string out;
  for (char c : trimmed) out += AsciiOf(static_cast<uint8_t>(c));
  return out;
}

// The page is as wide as the screen, so the grid stands where the board does.
static_assert(kPageWidth == 80, "the grid's columns are the screen's");

std::string FrameLine(int columns, const FrameLineGlyphs& g) {
  std::string line(static_cast<std::size_t>(puzzle::BoardFrameLeft(columns) - 1), ' ');
  line += static_cast<char>(g.first);
  for (int c = 1; c <= columns; ++c) {
    line += static_cast<char>(g.run);
    line += static_cast<char>(g.joint);
  }
  line.back() = static_cast<char>(g.last);
  return line;
}

// A row of cells between the frame's vertical lines; `glyph` gives the
// character of column c.
template <typename Glyph>
std::string CellLine(int columns, Glyph glyph) {
  std::string line = FrameLine(columns, kCellLine);
  for (int c = 1; c <= columns; ++c)
    line[static_cast<std::size_t>(puzzle::BoardFrameLeft(columns) - 1 + 2 * c - 1)] = static_cast<char>(glyph(c));
  return line;
}

std::string At(int column, const std::string& text) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + text;
}

class Page {
 public:
  explicit Page(PageCharset charset) : charset_(charset) {}
  void Add(const std::string& line) { text_ += Render(line, charset_) + "\n"; }
  void Blank() { text_ += "\n"; }
  const std::string& Text() const { return text_; }

 private:
  PageCharset charset_;
  std::string text_;
};

// The heading, the author and the clue, which both kinds of page open with.
void AddTop(Page& page, const puzzle::AcrosticRecord& record, const std::string& author,
            const PageHeading& heading, bool solution) {
  std::string right = "Acrostic " + std::to_string(heading.number) + " of " + std::to_string(heading.count);
  if (heading.grade > 0) right += ", grade " + std::to_string(heading.grade);
  if (solution) right += " - solution";
  std::string name = Printable(heading.fileName);
  const std::size_t room = static_cast<std::size_t>(kPageWidth) - right.size() - 2;
  if (name.size() > room) name.resize(room);
  page.Add(text::PadRight(name, kPageWidth - static_cast<int>(right.size()), ' ') + right);
  page.Blank();
  page.Add(text::PadCenter("This ACROSTIC was created by " + author, kPageWidth, ' '));
  page.Blank();
  const std::string clue = record.description.str();
  page.Add(At((kPageWidth - static_cast<int>(clue.size())) / 2, clue));
  page.Blank();
}

// `glyph(c, r)` gives the character of grid square (c, r).
template <typename Glyph>
void AddGrid(Page& page, const puzzle::AcrosticRecord& record, Glyph glyph, const FrameLineGlyphs& last) {
  const int columns = record.columns, rows = record.rows;
  page.Add(FrameLine(columns, kGridTop));
  for (int r = 1; r <= rows; ++r) {
    page.Add(CellLine(columns, [&](int c) { return glyph(c, r); }));
    page.Add(FrameLine(columns, r < rows ? kSeparator : last));
  }
}

// Pieces of at most `width` characters.
std::vector<std::string> Wrapped(const std::string& text, std::size_t width) {
  std::vector<std::string> pieces;
  for (std::size_t at = 0; at < text.size(); at += width) pieces.push_back(text.substr(at, width));
  if (pieces.empty()) pieces.emplace_back();
  return pieces;
}

}  // namespace

std::string PuzzlePage(const puzzle::AcrosticRecord& record, const std::string& author,
                       const PageHeading& heading, PageCharset charset) {
  Page page(charset);
  AddTop(page, record, author, heading, false);
  AddGrid(
      page, record,
      [&](int c, int r) { return record.cell(c, r).answer == ' ' ? static_cast<uint8_t>('#') : ' '; },
      kPoolTop);
  for (int k = 1; k <= record.rows; ++k) {
    page.Add(CellLine(record.columns, [&](int c) { return record.cell(c, 4 + k).answer; }));
    page.Add(FrameLine(record.columns, k < record.rows ? kSeparator : kBottom));
  }
  page.Blank();
  page.Add(At(kCompletionColumn, puzzle::kCompletionLine1));
  page.Add(At(kCompletionColumn, puzzle::kCompletionLine2));
  page.Add(At(kCompletionColumn, record.completionSentence.str()));
  return page.Text();
}

std::string SolutionPage(const puzzle::AcrosticRecord& record, const std::string& author,
                         const PageHeading& heading, PageCharset charset) {
  Page page(charset);
  AddTop(page, record, author, heading, true);
  AddGrid(
      page, record,
      [&](int c, int r) {
        const uint8_t answer = record.cell(c, r).answer;
        return answer == ' ' ? static_cast<uint8_t>('#') : answer;
      },
      kBottom);
  page.Blank();
  const std::string label = "Hidden phrase: ";
  const std::string phrase = HiddenPhraseOf(record);
  const std::string shown = phrase.empty() ? "none, the grid has no blank square" : phrase;
  const std::size_t room = static_cast<std::size_t>(kPageWidth - kCompletionColumn + 1) - label.size();
  bool first = true;
  for (const std::string& piece : Wrapped(shown, room)) {
    page.Add(At(kCompletionColumn, (first ? label : std::string(label.size(), ' ')) + piece));
    first = false;
  }
  return page.Text();
}

std::string HiddenPhraseOf(const puzzle::AcrosticRecord& record) {
  // What is left in each column's pool once its grid characters are taken
  // out. Where a phrase letter repeats one of the column's own characters the
  // order within the column is not known, so the filler row, which holds the
  // phrase in order, is preferred whenever it holds these very letters.
  std::string leftovers;
  int blanks = 0;
  for (int c = 1; c <= record.columns; ++c) {
    std::array<int, 256> needed{};
    for (int r = 1; r <= record.rows; ++r) {
      const uint8_t answer = record.cell(c, r).answer;
      if (answer == ' ')
        ++blanks;
      else
        ++needed[answer];
    }
    for (int k = 1; k <= record.rows; ++k) {
      const uint8_t pool = record.cell(c, 4 + k).answer;
      if (needed[pool] > 0)
        --needed[pool];
      else
        leftovers += static_cast<char>(pool);
    }
  }
  if (blanks <= static_cast<int>(record.fillerRow.size())) {
    std::string filler;
    for (int i = 0; i < blanks; ++i) filler += static_cast<char>(record.fillerRow[static_cast<std::size_t>(i)].answer);
    std::string a = filler, b = leftovers;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a == b) return filler;
  }
  return leftovers;
}

int PrintPuzzleFile(const std::string& path, const std::vector<int>& numbers, bool solution,
                    PageCharset charset, std::ostream& out, std::ostream& err, const compose::WordTrie* words) {
  const std::size_t slash = path.rfind('/');
  const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
  bool firstPage = true;
  const int status = ForEachAcrostic(path, numbers, err, [&](const ChosenAcrostic& chosen) {
    PageHeading heading{fileName, chosen.number, chosen.count};
    std::string problem;
    if (words)
      if (const auto grid = compose::GridFromRecord(chosen.record, problem))
        heading.grade = compose::GradeGrid(*grid, *words).grade;
    if (!firstPage) out << '\f';
    firstPage = false;
    out << (solution ? SolutionPage(chosen.record, chosen.author, heading, charset)
                     : PuzzlePage(chosen.record, chosen.author, heading, charset));
  });
  out.flush();
  return status;
}

PageCharset CharsetOfLocale() {
  // Only asked, then put back: the rest of the program works in the C locale.
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current ? current : "C";
  PageCharset charset = PageCharset::kAscii;
  if (std::setlocale(LC_CTYPE, "") && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
    charset = PageCharset::kUtf8;
  std::setlocale(LC_CTYPE, saved.c_str());
  return charset;
}

namespace {
constexpr const char kPrintUsage[] =
    "--print [--solution] [--words FILE] [--all-words]\n"
    "                             [--list-size N] [--common-size N]\n"
    "                             PUZZLE.OQL [N...]";
// The command's paragraph of --help, which adds the blank line before it.
std::string PrintHelp() { return PrintHelpText().substr(1); }
}  // namespace

std::string PrintUsageLine() { return std::string(kMakeProgram) + " " + kPrintUsage; }

MakeCommand PrintCommand() {
  return {"--print", "--solution", kPrintUsage, PrintHelp,
          [](const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
            return RunPrint(args, out, err);
          },
          true};
}

std::string PrintHelpText() {
  return "\n"
         "--print writes a page for each acrostic N of PUZZLE.OQL (every acrostic\n"
         "when none is named) to standard output, to be solved on paper: the author,\n"
         "the clue, the grid at its start (blank squares as #) over the pools, and\n"
         "the completion text, 80 columns wide, pages separated by form feeds, so\n"
         "that \"| lp\" prints one per sheet. With --solution each page shows the\n"
         "solved grid and the hidden phrase instead. The heading gives the\n"
         "acrostic's grade, as --grade makes it with the same word options\n"
         "(--words FILE, --all-words, --list-size, --common-size), and leaves it\n"
         "out where there is no word list at all. The frame is drawn in ASCII\n"
         "unless the locale uses UTF-8. A damaged acrostic, or a number the file\n"
         "does not hold, is reported and skipped; the exit status is then 1.\n";
}

int RunPrint(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const WordPlaces& places) {
  bool solution = false;
  std::string path;
  WordOptions wordOptions;
  std::vector<int> numbers;
  auto usage = [&](const std::string& problem) {
    err << kMakeProgram << ": " << problem << "\n"
        << "usage: " << PrintUsageLine() << "\n";
    return 2;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--print") continue;
    std::string problem;
    if (a == "--solution") {
      solution = true;
    } else if (const int word = ParseWordOption(args, i, wordOptions, problem)) {
      if (word < 0) return usage(problem);
    } else if (a.size() > 1 && a[0] == '-') {
      return usage("unknown option " + Printable(a));
    } else if (path.empty()) {
      path = a;
    } else {
      int number = 0;
      if (!ParseAcrosticNumber(a, number)) return usage("\"" + Printable(a) + "\" is not an acrostic number");
      numbers.push_back(number);
    }
  }
  if (path.empty()) return usage("which puzzle file?");
  if (std::string problem; !WordOptionsAgree(wordOptions, problem)) return usage(problem);
  // Without a default list the pages go out without grades; a list asked
  // for must be there.
  WordList list;
  if (!LoadWordList(wordOptions, places, list, err, true)) return 1;
  std::optional<compose::WordTrie> words;
  if (list.found) words.emplace(CommonWords(list));
  return PrintPuzzleFile(path, numbers, solution, CharsetOfLocale(), out, err, words ? &*words : nullptr);
}

int RunPrint(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunPrint(args, out, err, WordPlaces{});
}

}  // namespace oq::make
