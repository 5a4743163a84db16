// The input format, its checks, --layout, and the creator's Add and Quit
// steps without their screens. Nothing is written until the whole input has
// passed every check the entry screens would make, so a refused input leaves
// the directory as it was.
#include "creator/make_tool.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <ostream>
#include <sstream>

#include "creator/column_pools.h"
#include "creator/entry_rules.h"
#include "creator/puzzle_build.h"
#include "creator/quotation_layout.h"
#include "creator/random_generator.h"
#include "platform/files.h"
#include "platform/runtime_error.h"
#include "puzzle/globals.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/work_file.h"
#include "tui/common.h"
#include "tui/text_helpers.h"

namespace oq::creator {

namespace {

constexpr const char kProgram[] = "oquilane-make";
constexpr const char kVersion[] = "1.1";
// Far beyond 200 acrostics of full-length values; keeps a wrong INPUT (a
// disk image, a device) from being read into memory whole.
constexpr std::streamoff kMaxInputBytes = 4 * 1024 * 1024;

bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }

std::string Strip(const std::string& s) {
  std::size_t begin = 0, end = s.size();
  while (begin < end && IsBlankChar(s[begin])) ++begin;
  while (end > begin && IsBlankChar(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// A byte as a message can show it.
std::string Shown(char c) {
  auto u = static_cast<unsigned char>(c);
  if (u >= 0x20 && u < 0x7F) return std::string("'") + c + "'";
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\x%02X", u);
  return buf;
}

std::string Printable(const std::string& s) {
  std::string out;
  for (char c : s) {
    auto u = static_cast<unsigned char>(c);
    out += u >= 0x20 && u < 0x7F ? std::string(1, c) : Shown(c);
  }
  return out;
}

// A key is echoed in its message; a line of megabytes is not worth echoing.
std::string ShortPrintable(const std::string& s) {
  constexpr std::size_t kShown = 40;
  return s.size() <= kShown ? Printable(s) : Printable(s.substr(0, kShown)) + "...";
}

// The first character the entry fields would not take, as a message; empty
// when every character is accepted.
std::string CharacterProblem(const std::string& value) {
  for (char c : value)
    if (!IsAcceptedCharacter(c))
      return "character " + Shown(c) + " is not accepted (only space ! ' - . ? A-Z a-z)";
  return std::string();
}

int CountLetters(const std::string& phrase) {
  int n = 0;
  for (char c : phrase)
    if (c != ' ') ++n;
  return n;
}

struct KeyLine {
  int line;
  std::string key;  // lower case
  std::string value;
};

struct Block {
  int firstLine = 0;
  std::vector<KeyLine> keys;
};

std::vector<Block> SplitBlocks(const std::string& text, std::vector<MakeError>& errors) {
  std::vector<Block> blocks;
  bool inBlock = false;
  int lineNo = 0;
  // Editors that save "UTF-8 with BOM" put these three bytes in front of the
  // first key.
  std::size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (pos < text.size()) {
    std::size_t eol = text.find('\n', pos);
    std::string line = text.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
    pos = eol == std::string::npos ? text.size() : eol + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();

    const std::string stripped = Strip(line);
    if (stripped.empty()) {
      inBlock = false;
      continue;
    }
    if (stripped[0] == '#') continue;
    if (!inBlock) {
      blocks.push_back(Block{lineNo, {}});
      inBlock = true;
    }
    std::size_t colon = line.find(':');
    std::string key = colon == std::string::npos ? std::string() : Strip(line.substr(0, colon));
    if (key.empty()) {
      errors.push_back({lineNo, "expected \"key: value\""});
      continue;
    }
    blocks.back().keys.push_back({lineNo, Lower(key), Strip(line.substr(colon + 1))});
  }
  return blocks;
}

// Keys of an acrostic block, with the longest value each may have. A
// quotation has no length of its own: whether it fits is whether it can be
// cut into the two lines, and a run of spaces at the cut costs nothing.
constexpr int kNoLengthLimit = -1;
const std::map<std::string, int>& AcrosticKeys() {
  static const std::map<std::string, int> keys = {
      {"quotation", kNoLengthLimit},  {"line1", kMaxQuoteLineLength},
      {"line2", kMaxQuoteLineLength}, {"description", kMaxDescriptionLength},
      {"phrase", kMaxPhraseLength},   {"sentence", kMaxSentenceLength},
  };
  return keys;
}

// Checks a value's characters and length; adds an error and returns false
// when it fails.
bool CheckValue(const KeyLine& k, int maxLength, std::vector<MakeError>& errors) {
  std::string problem = CharacterProblem(k.value);
  if (!problem.empty()) {
    errors.push_back({k.line, k.key + ": " + problem});
    return false;
  }
  if (maxLength != kNoLengthLimit && static_cast<int>(k.value.size()) > maxLength) {
    errors.push_back({k.line, k.key + ": too long, " + std::to_string(k.value.size()) +
                                  " characters (at most " + std::to_string(maxLength) + ")"});
    return false;
  }
  return true;
}

bool ParseAuthorBlock(const Block& block, MakeInput& input, std::vector<MakeError>& errors) {
  bool hasAuthor = false;
  for (const KeyLine& k : block.keys)
    if (k.key == "author") hasAuthor = true;
  if (!hasAuthor) return false;
  for (const KeyLine& k : block.keys) {
    if (k.key != "author") {
      errors.push_back({k.line, "the first block holds only author:, and blank lines separate it from "
                                "the acrostics"});
      continue;
    }
    if (input.authorLine != 0) {
      errors.push_back({k.line, "author: given twice (first at line " + std::to_string(input.authorLine) + ")"});
      continue;
    }
    input.authorLine = k.line;
    if (!CheckValue(k, kMaxAuthorLength, errors)) continue;
    if (tui::IsBlank(k.value)) {
      errors.push_back({k.line, std::string("author: ") + kMessageBlankLine});
      continue;
    }
    input.author = k.value;
  }
  return true;
}

MakeEntry ParseAcrosticBlock(const Block& block, std::vector<MakeError>& errors) {
  MakeEntry entry;
  entry.line = block.firstLine;
  const std::size_t errorsBefore = errors.size();
  std::map<std::string, const KeyLine*> seen;
  for (const KeyLine& k : block.keys) {
    if (k.key == "author") {
      errors.push_back({k.line, "a second author: the author is given once, in the first block"});
      continue;
    }
    auto known = AcrosticKeys().find(k.key);
    if (known == AcrosticKeys().end()) {
      errors.push_back({k.line, "unknown key \"" + ShortPrintable(k.key) +
                                    "\" (expected quotation, line1, line2, description, phrase or sentence)"});
      continue;
    }
    if (seen.count(k.key)) {
      errors.push_back({k.line, k.key + ": given twice in this acrostic (first at line " +
                                    std::to_string(seen[k.key]->line) + ")"});
      continue;
    }
    seen[k.key] = &k;
    CheckValue(k, known->second, errors);
  }

  const KeyLine* quotation = seen.count("quotation") ? seen["quotation"] : nullptr;
  const KeyLine* line1 = seen.count("line1") ? seen["line1"] : nullptr;
  const KeyLine* line2 = seen.count("line2") ? seen["line2"] : nullptr;
  if (quotation && (line1 || line2)) {
    const KeyLine* other = line1 ? line1 : line2;
    errors.push_back({other->line, "give either quotation: or line1: and line2:, not both"});
  } else if (!quotation && !line1 && !line2) {
    errors.push_back({block.firstLine, "missing quotation: (or line1: and line2:)"});
  }
  for (const char* key : {"description", "phrase", "sentence"})
    if (!seen.count(key)) errors.push_back({block.firstLine, std::string("missing ") + key + ":"});

  if (errors.size() != errorsBefore) return entry;  // not usable; its errors are reported

  if (quotation) {
    entry.quotationLine = quotation->line;
    if (!SplitQuotation(quotation->value, entry.quoteLine1, entry.quoteLine2)) {
      errors.push_back({quotation->line, "quotation: too long to split at a space into two lines of at most 50 "
                                         "characters"});
      return entry;
    }
  } else {
    entry.quotationLine = line1 ? line1->line : line2->line;
    if (line1) entry.quoteLine1 = line1->value;
    if (line2) entry.quoteLine2 = line2->value;
  }
  entry.description = seen["description"]->value;
  entry.descriptionLine = seen["description"]->line;
  entry.phrase = seen["phrase"]->value;
  entry.phraseLine = seen["phrase"]->line;
  entry.sentence = seen["sentence"]->value;
  entry.sentenceLine = seen["sentence"]->line;
  return entry;
}

bool PlainName(const std::string& name) {
  if (name.empty() || tui::RemoveSpaces(name).empty()) return false;
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '*' || c == '?' || u < 0x20 || u == 0x7F) return false;
  }
  // The creator replaces whatever follows the first "."; something must be
  // left in front of it.
  return name.find('.') != 0;
}

std::string WorkFileNameFor(const std::string& name) {
  return tui::StripExtension(name) + ".oqs";
}

void TryErase(const std::string& name) {
  try {
    if (platform::FileExistsAnyCase(name)) platform::EraseFile(name, 0);
  } catch (const platform::IoError&) {
  }
}

// The names a build touches. The working file is made under a name of its
// own and renamed into place once it is complete, and the build renames the
// puzzle file into place the same way, so an old NAME.oqs or NAME.OQL that
// --force replaces is there, whole, until its successor is.
struct OutputNames {
  std::string work, puzzle;                  // the results
  std::string newWork, compaction, newPuzzle;  // only ever ours, on the way
  std::vector<std::string> All() const { return {work, puzzle, newWork, compaction, newPuzzle}; }
};

OutputNames OutputNamesFor(const std::string& workName) {
  return {workName, PuzzleFileName(workName), workName + ".TMP", CompactionFileName(workName),
          PuzzleBuildFileName(workName)};
}

// After a failed write: the files on the way are ours, and so is a result
// that did not exist before this run. A result that did exist is either still
// the old file or already its whole successor, and stays.
void DiscardOutputs(const OutputNames& names, bool workExisted, bool puzzleExisted) {
  puzzle::CloseWorkFile();
  puzzle::PuzzleFileHandle().Close();
  for (const std::string& file : {names.newWork, names.compaction, names.newPuzzle}) TryErase(file);
  if (!workExisted) TryErase(names.work);
  if (!puzzleExisted) TryErase(names.puzzle);
}

std::string UsageText() {
  return std::string("usage: ") + kProgram + " [--force] INPUT NAME\n" +
         "       " + kProgram + " --layout QUOTATION...\n" +
         "       " + kProgram + " --help | --version\n";
}

void Usage(std::ostream& err) { err << UsageText(); }

bool ReadInput(const std::string& path, std::string& text, std::ostream& err) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    err << kProgram << ": cannot read " << Printable(path) << ": " << std::strerror(errno) << "\n";
    return false;
  }
  char chunk[8192];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (static_cast<std::streamoff>(text.size()) > kMaxInputBytes) {
      err << kProgram << ": " << Printable(path) << ": too large for an input file\n";
      return false;
    }
  }
  if (in.bad()) {
    err << kProgram << ": cannot read " << Printable(path) << ": " << std::strerror(errno) << "\n";
    return false;
  }
  return true;
}

int RunLayout(const std::vector<std::string>& quotations, std::ostream& out) {
  bool allLaidOut = true;
  for (const std::string& arg : quotations) {
    const std::string value = Strip(arg);
    std::string line1, line2;
    const bool split = SplitQuotation(value, line1, line2);
    std::string cleaned = split ? CleanQuotation(line1, line2) : CleanQuotation(value, "");
    tui::UpperCase(cleaned);
    out << "quotation: " << Printable(cleaned) << "\n";

    std::string refusal = CharacterProblem(value);
    if (refusal.empty() && !split) refusal = "too long to split at a space into two lines of at most 50 characters";
    puzzle::WorkRecord work;
    if (refusal.empty()) {
      int code = LayOutLines(line1, line2, work);
      if (code != kLayoutDone) refusal = EntryMessage(code);
    }
    if (!refusal.empty()) {
      out << "refused: " << refusal << "\n\n";
      allLaidOut = false;
      continue;
    }
    out << "rows: " << work.acrostic.rows << "\n"
        << "columns: " << work.acrostic.columns << "\n"
        << "blank squares: " << BlankCount(work) << "\n";
    for (int i = 0; i < work.acrostic.rows; ++i) out << "|" << work.layoutLines[i].str() << "|\n";
    out << "\n";
  }
  return allLaidOut ? 0 : 1;
}

// The creator's run from a new working file to Quit: the author's name into
// the header, one Add per acrostic, then compaction and the build. The names
// a file bears never reach its bytes, so building the working file under
// another name changes nothing in it.
void WriteFiles(const MakeInput& input, const OutputNames& names) {
  puzzle::OpenWorkFile(names.newWork);

  puzzle::ReadWorkRecord(0);
  puzzle::WorkRecordBuffer().acrostic.description.assign(tui::TrimRight(input.author, ' '));
  puzzle::CurrentAuthorName() = puzzle::WorkRecordBuffer().acrostic.description.str();
  puzzle::WriteWorkRecord(0);
  puzzle::ReopenWorkFile();

  int32_t count = puzzle::WorkRecordCount() - 1;
  for (const MakeEntry& entry : input.acrostics) {
    puzzle::WorkRecordBuffer() = puzzle::WorkRecord{};
    MakeError unexpected;
    // Every entry passed once already, on a scratch record; a refusal now
    // would be a fault of ours, and a half-made record must not be saved.
    if (!ComposeFromEntry(entry, puzzle::WorkRecordBuffer(), unexpected))
      throw std::logic_error("acrostic at line " + std::to_string(entry.line) + " refused on the second pass");
    ++count;
    puzzle::WriteWorkRecord(count);
  }

  CompactWorkFile(names.newWork);
  BuildPuzzleFile(names.newWork);
  puzzle::CloseWorkFile();
  // Last, so that a failure while writing (the likely one) leaves both old
  // files as they were; every input holds an acrostic, so the compaction has
  // left the file to rename.
  platform::RenameFile(names.newWork, names.work, platform::MakeSite(0x0005, 0x0020));
}

int RunBuild(bool force, const std::string& inputPath, const std::string& name, std::ostream& err) {
  if (!PlainName(name)) {
    err << kProgram << ": " << Printable(name)
        << ": NAME must be a plain file name in the current directory (no \"/\", \"*\" or \"?\")\n";
    return 1;
  }
  std::string text;
  if (!ReadInput(inputPath, text, err)) return 1;

  std::vector<MakeError> errors;
  MakeInput input = ParseMakeInput(text, errors);

  // Every acrostic through the creator's steps once, on a scratch record, so
  // that a refusal is found before anything is written. The generator goes
  // back to where it was for the real run.
  ResetRandom();
  for (const MakeEntry& entry : input.acrostics) {
    puzzle::WorkRecord scratch;
    MakeError error;
    if (!ComposeFromEntry(entry, scratch, error)) errors.push_back(error);
  }
  ResetRandom();

  if (!errors.empty()) {
    std::stable_sort(errors.begin(), errors.end(),
                     [](const MakeError& a, const MakeError& b) { return a.line < b.line; });
    for (const MakeError& e : errors) err << inputPath << ":" << e.line << ": " << e.message << "\n";
    return 1;
  }

  const OutputNames names = OutputNamesFor(WorkFileNameFor(name));
  bool blocked = false;
  for (const std::string& file : names.All()) {
    if (!platform::FileExistsAnyCase(file) || force) continue;
    err << kProgram << ": " << platform::ResolveExistingName(file)
        << " already exists; use --force to replace it\n";
    blocked = true;
  }
  if (blocked) return 1;

  const bool workExisted = platform::FileExistsAnyCase(names.work);
  const bool puzzleExisted = platform::FileExistsAnyCase(names.puzzle);
  try {
    // The working file must start out new; the puzzle file is created anew
    // by the build anyway.
    for (const std::string& file : {names.newWork, names.compaction, names.newPuzzle})
      if (platform::FileExistsAnyCase(file)) platform::EraseFile(file, platform::MakeSite(0x0005, 0x0010));
    WriteFiles(input, names);
  } catch (const platform::IoError& e) {
    DiscardOutputs(names, workExisted, puzzleExisted);
    err << platform::FormatRuntimeError(e) << "\n";
    return e.Code();
  } catch (const std::logic_error& e) {
    DiscardOutputs(names, workExisted, puzzleExisted);
    err << kProgram << ": internal error: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

bool SplitQuotation(const std::string& quotation, std::string& line1, std::string& line2) {
  if (quotation.size() <= static_cast<std::size_t>(kMaxQuoteLineLength)) {
    line1 = quotation;
    line2.clear();
    return true;
  }
  std::size_t cut = quotation.rfind(' ', kMaxQuoteLineLength);
  if (cut == std::string::npos) return false;
  std::string first = tui::TrimRight(quotation.substr(0, cut), ' ');
  std::string second = quotation.substr(cut + 1);
  second.erase(0, second.find_first_not_of(' '));
  if (second.size() > static_cast<std::size_t>(kMaxQuoteLineLength)) return false;
  line1 = first;
  line2 = second;
  return true;
}

MakeInput ParseMakeInput(const std::string& text, std::vector<MakeError>& errors) {
  MakeInput input;
  std::vector<Block> blocks = SplitBlocks(text, errors);

  std::size_t first = 0;
  if (!blocks.empty() && ParseAuthorBlock(blocks[0], input, errors)) first = 1;
  if (input.authorLine == 0)
    errors.push_back({blocks.empty() ? 1 : blocks[0].firstLine,
                      "missing author: the first block must hold the author's name"});

  int count = 0;
  for (std::size_t b = first; b < blocks.size(); ++b) {
    ++count;
    if (count == kMaxMakeAcrostics + 1)
      errors.push_back({blocks[b].firstLine, "too many acrostics: a file holds at most 200"});
    const std::size_t errorsBefore = errors.size();
    MakeEntry entry = ParseAcrosticBlock(blocks[b], errors);
    if (errors.size() == errorsBefore && count <= kMaxMakeAcrostics) input.acrostics.push_back(entry);
  }
  if (count == 0 && input.authorLine != 0)
    errors.push_back({input.authorLine, "no acrostic: add a block with quotation:, description:, phrase: and "
                                        "sentence:"});
  return input;
}

int LayOutLines(const std::string& line1, const std::string& line2, puzzle::WorkRecord& work) {
  // The quotation screen hands over its two 50-character fields as they
  // stand; the layout trims them.
  work.quoteLine1.assign(tui::PadRight(line1, kMaxQuoteLineLength, ' '));
  work.quoteLine2.assign(tui::PadRight(line2, kMaxQuoteLineLength, ' '));
  int code = LayoutQuotation(work);
  if (code != kLayoutDone) return code;
  work.quoteLine1.assign(tui::TrimRight(work.quoteLine1.str(), ' '));
  work.quoteLine2.assign(tui::TrimRight(work.quoteLine2.str(), ' '));
  UpperCaseEntries(work);
  return code;
}

bool ComposeFromEntry(const MakeEntry& entry, puzzle::WorkRecord& work, MakeError& error) {
  int code = LayOutLines(entry.quoteLine1, entry.quoteLine2, work);
  if (code != kLayoutDone) {
    error = {entry.quotationLine, "quotation: " + EntryMessage(code)};
    return false;
  }

  if (tui::IsBlank(entry.description)) {
    error = {entry.descriptionLine, std::string("description: ") + kMessageBlankLine};
    return false;
  }
  work.acrostic.description.assign(tui::TrimRight(entry.description, ' '));

  BuildGridCells(work);

  const int blanks = BlankCount(work);
  const int letters = CountLetters(entry.phrase);
  if (letters != blanks) {
    error = {entry.phraseLine, "phrase: the hidden phrase has " + std::to_string(letters) +
                                   (letters == 1 ? " letter" : " letters") + " but the grid has " +
                                   std::to_string(blanks) + (blanks == 1 ? " blank square" : " blank squares")};
    return false;
  }
  work.hiddenPhrase.assign(tui::CollapseRuns(tui::TrimRight(entry.phrase, ' '), ' '));
  std::string phrase = work.hiddenPhrase.str();
  tui::UpperCase(phrase);
  work.hiddenPhrase.assign(phrase);

  work.acrostic.completionSentence.assign(tui::TrimRight(entry.sentence, ' '));
  if (tui::IsBlank(entry.sentence)) {
    error = {entry.sentenceLine, std::string("sentence: ") + kMessageBlankLine};
    return false;
  }

  FillColumnPools(work);
  BuildFillerRow(work);
  return true;
}

std::string MakeHelpText() {
  std::ostringstream s;
  s << UsageText()
    << "\n"
    << "Builds the working file NAME.oqs and the puzzle file NAME.OQL in the current\n"
    << "directory from the text file INPUT, exactly as the creator would write them\n"
    << "for the same entries typed in the same order. An extension on NAME is\n"
    << "replaced, as in the creator; NAME may not contain \"/\", \"*\" or \"?\".\n"
    << "Existing files of those names (and NAME.oqs.TMP, NAME.TMP and NAME.OQL.TMP,\n"
    << "which the build uses on the way) are left alone unless --force is given;\n"
    << "with it, each old file stays whole until its replacement is complete.\n"
    << "\n"
    << "INPUT is plain text:\n"
    << "  - lines whose first non-blank character is # are comments;\n"
    << "  - blank lines separate blocks;\n"
    << "  - every other line is \"key: value\"; the value is what follows the first\n"
    << "    colon, without the blanks around it; keys may be in any case.\n"
    << "The first block holds only\n"
    << "  author:       the author's name, 1 to 25 characters\n"
    << "Every further block is one acrostic (at most 200), its keys in any order:\n"
    << "  quotation:    the quotation; longer than 50 characters, it is cut at a\n"
    << "                space into the creator's two lines of at most 50\n"
    << "  line1:, line2:  instead of quotation:, the two lines as typed (at most 50\n"
    << "                each; either may be left out)\n"
    << "  description:  the clue shown above the grid, at most 50 characters\n"
    << "  phrase:       the hidden phrase, at most 38 characters; its letters\n"
    << "                (everything but spaces) must number exactly the blank\n"
    << "                squares of the laid-out grid (see --layout), so it is\n"
    << "                empty for a grid without any\n"
    << "  sentence:     the completion sentence, at most 50 characters; the player\n"
    << "                reads it after \"The letters which are left over will\"\n"
    << "A value may hold only the characters the creator accepts: space ! ' - . ?\n"
    << "A-Z a-z. The quotation and the phrase are turned to upper case; the\n"
    << "description and the sentence keep their case. Each quotation must pass the\n"
    << "creator's layout: more than 30 characters, at most 30 columns and at most\n"
    << "30 blank squares.\n"
    << "\n"
    << "Example:\n"
    << "  # a puzzle file of one acrostic\n"
    << "  author: Jo Quill\n"
    << "\n"
    << "  quotation: A stitch in time saves nine men\n"
    << "  description: An old saying\n"
    << "  phrase: proverbs\n"
    << "  sentence: form a word for old sayings.\n"
    << "\n"
    << "Every problem is reported as INPUT:LINE: message, and then nothing is\n"
    << "written; the exit status is 1 (2 for wrong arguments). A file error while\n"
    << "writing gives the program's runtime error report and its number as the\n"
    << "exit status; the files begun are removed and the files there before kept.\n"
    << "\n"
    << "--layout prints, for each QUOTATION, the cleaned quotation in upper case and\n"
    << "either its rows, columns, blank squares and laid-out lines between | marks,\n"
    << "or \"refused:\" and the creator's message; each block ends with an empty line.\n"
    << "The exit status is 0 when every quotation was laid out, else 1.\n";
  return s.str();
}

int RunMake(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    Usage(err);
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    out << MakeHelpText();
    return 0;
  }
  if (args[0] == "--version") {
    out << kProgram << " (Oquilane) " << kVersion << "\n";
    return 0;
  }
  if (args[0] == "--layout") {
    if (args.size() < 2) {
      Usage(err);
      return 2;
    }
    return RunLayout(std::vector<std::string>(args.begin() + 1, args.end()), out);
  }

  bool force = false;
  std::vector<std::string> positional;
  for (const std::string& a : args) {
    if (a == "--force") {
      force = true;
    } else if (a.size() > 1 && a[0] == '-') {
      err << kProgram << ": unknown option " << Printable(a) << "\n";
      Usage(err);
      return 2;
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2) {
    Usage(err);
    return 2;
  }
  return RunBuild(force, positional[0], positional[1], err);
}

}  // namespace oq::creator
