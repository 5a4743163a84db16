// The --check command: options, the file to check (an input file goes
// through the same parse and composition as a build, a puzzle file is read
// record by record and each record checked before use), the word list with
// every quotation's words added, one search per acrostic and the report.
#include "make/make_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <sstream>

#include "make/make_commands.h"
#include "make/make_files.h"
#include "make/make_tool.h"
#include "compose/random_generator.h"
#include "compose/reading_search.h"
#include "compose/word_list.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/record_format.h"

namespace oq::make {

namespace {

// The Debian lists are 1 to 5 MB; anything far larger is not a word list.
constexpr std::size_t kMaxWordListBytes = 32 * 1024 * 1024;
constexpr int kMaxLimit = 1000;
constexpr double kMaxTimeLimit = 24 * 60 * 60;

struct CheckOptions {
  std::string file;
  std::string words;  // empty: the default list
  int limit = 5;
  double timeLimit = 10;
};

// Seconds as a person writes them: 10, 2.5.
std::string SecondsText(double seconds) {
  std::ostringstream s;
  s << seconds;
  return s.str();
}

// One acrostic to check: where it came from and its grid, or why not.
struct CheckItem {
  std::string label;
  std::optional<compose::ReadingGrid> grid;
  std::string problem;
};

bool EndsWithNoCase(const std::string& s, const std::string& tail) {
  if (s.size() < tail.size()) return false;
  return std::equal(tail.begin(), tail.end(), s.end() - static_cast<std::ptrdiff_t>(tail.size()),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                std::tolower(static_cast<unsigned char>(b)); });
}

// 0 = parsed; otherwise the usage status, with the message written.
int ParseOptions(const std::vector<std::string>& args, CheckOptions& options, std::ostream& err) {
  auto refuse = [&err](const std::string& message) {
    err << kMakeProgram << ": --check: " << message << "\n"
        << "Try '" << kMakeProgram << " --check --help' for more information.\n";
    return kCheckUsage;
  };
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool takesValue = a == "--words" || a == "--limit" || a == "--time-limit";
    if (takesValue && i + 1 == args.size()) return refuse(a + " needs a value");
    if (a == "--words") {
      options.words = args[++i];
      if (options.words.empty()) return refuse("--words needs a file name");
    } else if (a == "--limit") {
      const std::string& v = args[++i];
      char* end = nullptr;
      errno = 0;
      const long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0' || errno != 0 || n < 1 || n > kMaxLimit)
        return refuse("--limit takes a whole number from 1 to " + std::to_string(kMaxLimit));
      options.limit = static_cast<int>(n);
    } else if (a == "--time-limit") {
      const std::string& v = args[++i];
      char* end = nullptr;
      errno = 0;
      const double s = std::strtod(v.c_str(), &end);
      if (v.empty() || *end != '\0' || errno != 0 || !std::isfinite(s) || s <= 0 || s > kMaxTimeLimit)
        return refuse("--time-limit takes a number of seconds above 0 and at most 86400");
      options.timeLimit = s;
    } else if (a.size() > 1 && a[0] == '-') {
      return refuse("unknown option " + Printable(a));
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 1) return refuse("give one FILE to check, an input file or a puzzle file");
  options.file = files[0];
  return 0;
}

// The acrostics of an input file, composed as a build composes them; false
// (with the problems reported as a build reports them) when it would refuse.
bool ItemsOfInput(const std::string& path, const std::string& text, std::vector<CheckItem>& items,
                  std::ostream& err) {
  std::vector<MakeError> errors;
  const MakeInput input = ParseMakeInput(text, errors);
  // The pools as the build would scramble them; any order reads the same.
  compose::ResetRandom();
  for (std::size_t i = 0; i < input.acrostics.size(); ++i) {
    const MakeEntry& entry = input.acrostics[i];
    puzzle::WorkRecord work;
    MakeError error;
    if (!ComposeFromEntry(entry, work, error)) {
      errors.push_back(error);
      continue;
    }
    CheckItem item;
    item.label = "acrostic " + std::to_string(i + 1) + " (line " + std::to_string(entry.line) + ")";
    item.grid = compose::GridFromRecord(work.acrostic, item.problem);
    items.push_back(std::move(item));
  }
  compose::ResetRandom();
  if (errors.empty()) return true;
  std::stable_sort(errors.begin(), errors.end(),
                   [](const MakeError& a, const MakeError& b) { return a.line < b.line; });
  for (const MakeError& e : errors) err << Printable(path) << ":" << e.line << ": " << e.message << "\n";
  return false;
}

// The acrostics of a puzzle file; false when it is no puzzle file at all.
bool ItemsOfPuzzleFile(const std::string& path, std::vector<CheckItem>& items, std::ostream& out,
                       std::ostream& err) {
  constexpr std::size_t kRecord = puzzle::format::kAcrosticSize;
  PuzzleFileBytes file;
  const FileProblem problem = ReadPuzzleFile(path, file);
  if (problem.kind != FileProblem::kNone) {
    err << kMakeProgram << ": cannot read " << Printable(path) << ": "
        << (problem.error != 0 ? std::strerror(problem.error) : problem.what) << "\n";
    return false;
  }
  if (!file.hasHeader) {
    err << kMakeProgram << ": " << Printable(path) << ": not a puzzle file (shorter than its header record)\n";
    return false;
  }
  const std::size_t count = file.acrostics;
  if (count == 0) {
    err << kMakeProgram << ": " << Printable(path) << ": the puzzle file holds no acrostic\n";
    return false;
  }
  const std::size_t checked = std::min<std::size_t>(count, puzzle::kMaxListedAcrostics);
  if (checked < count)
    out << Printable(path) << ": " << count << " acrostics; the player lists the first " << checked
        << ", and only those are checked\n";
  for (std::size_t n = 1; n <= checked; ++n) {
    const auto* record = reinterpret_cast<const uint8_t*>(file.bytes.data() + n * kRecord);
    CheckItem item;
    item.label = "acrostic " + std::to_string(n);
    item.grid = compose::GridFromRecord(puzzle::DecodeAcrostic(record), item.problem);
    items.push_back(std::move(item));
  }
  return true;
}

bool LoadWordList(const CheckOptions& options, const CheckSurroundings& surroundings,
                  std::vector<std::string>& words, std::string& shownPath, std::ostream& err) {
  shownPath = options.words.empty() ? surroundings.defaultWordList : options.words;
  if (options.words.empty()) {
    struct stat st {};
    if (::stat(shownPath.c_str(), &st) != 0) {
      err << kMakeProgram << ": no word list: " << Printable(shownPath)
          << " is not there; give one with --words FILE (on Debian, the package wamerican installs "
          << kDefaultWordList << ")\n";
      return false;
    }
  }
  std::string text;
  bool tooLarge = false;
  if (!ReadRegularFile(shownPath, kMaxWordListBytes, text, tooLarge, err)) {
    if (tooLarge) err << kMakeProgram << ": " << Printable(shownPath) << ": too large for a word list\n";
    return false;
  }
  words = compose::ParseWordList(text);
  return true;
}

std::string QuotationText(const std::vector<std::string>& rows) { return ReadingText(rows, rows); }

// Prints one acrostic's outcome; returns its exit status alone.
int Report(const CheckItem& item, const compose::WordTrie& trie, const CheckOptions& options,
           const CheckSurroundings& surroundings, std::ostream& out) {
  if (!item.grid) {
    out << item.label << ": not checked: " << item.problem << "\n";
    return kCheckFailed;
  }
  const compose::ReadingGrid& grid = *item.grid;
  out << item.label << ": " << QuotationText(grid.quotation) << "\n";

  const double start = surroundings.seconds();
  compose::ReadingLimits limits;
  // One more than are shown, to tell "exactly N" from "more than N".
  limits.maxOthers = options.limit + 1;
  limits.expired = [&] { return surroundings.seconds() - start >= options.timeLimit; };
  const compose::ReadingResult result = compose::FindOtherReadings(grid, trie, limits);

  switch (result.verdict) {
    case compose::ReadingVerdict::kUnique:
      out << "  unique\n";
      return kCheckAllUnique;
    case compose::ReadingVerdict::kUndecided:
      out << "  undecided after " << SecondsText(options.timeLimit) << " s\n";
      return kCheckUndecided;
    case compose::ReadingVerdict::kNoReading:
      out << "  not checked: the quotation itself does not read with these pools\n";
      return kCheckFailed;
    case compose::ReadingVerdict::kNotUnique:
      break;
  }
  const std::size_t found = result.others.size();
  const std::size_t shown = std::min<std::size_t>(found, static_cast<std::size_t>(options.limit));
  const char* readings = found == 1 ? " other reading" : " other readings";
  if (result.complete)
    out << "  not unique: " << found << readings << "\n";
  else if (found > shown && shown == 1)
    out << "  not unique: more than 1 other reading; the first:\n";
  else if (found > shown)
    out << "  not unique: more than " << shown << " other readings; the first " << shown << ":\n";
  else
    out << "  not unique: " << found << readings << " found before the search gave up after "
        << SecondsText(options.timeLimit) << " s\n";
  for (std::size_t i = 0; i < shown; ++i) out << "    " << ReadingText(result.others[i], grid.quotation) << "\n";
  return kCheckNotUnique;
}

}  // namespace

CheckSurroundings RealSurroundings() {
  CheckSurroundings s;
  s.seconds = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
  return s;
}

std::string ReadingText(const std::vector<std::string>& reading, const std::vector<std::string>& quotation) {
  std::string text;
  for (std::size_t r = 0; r < reading.size(); ++r) {
    for (const compose::RowToken& t : compose::TokensOfRow(reading[r])) {
      const std::string token = reading[r].substr(static_cast<std::size_t>(t.start), static_cast<std::size_t>(t.length));
      const bool same = r < quotation.size() &&
                        quotation[r].compare(static_cast<std::size_t>(t.start), static_cast<std::size_t>(t.length),
                                             token) == 0;
      if (!text.empty()) text += ' ';
      text += same ? token : "[" + token + "]";
    }
  }
  return text;
}

int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const CheckSurroundings& surroundings) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << CheckHelpText();
    return kCheckAllUnique;
  }
  CheckOptions options;
  if (int status = ParseOptions(args, options, err)) return status;

  std::vector<CheckItem> items;
  std::string contents;
  const bool read = EndsWithNoCase(options.file, ".OQL")
                        ? ItemsOfPuzzleFile(options.file, items, out, err)
                        : ReadInput(options.file, contents, err) && ItemsOfInput(options.file, contents, items, err);
  if (!read) return kCheckFailed;

  std::vector<std::string> listWords;
  std::string listPath;
  if (!LoadWordList(options, surroundings, listWords, listPath, err)) return kCheckFailed;
  std::vector<std::string> quotationWords;
  for (const CheckItem& item : items)
    if (item.grid)
      for (std::string& w : compose::QuotationWords(*item.grid)) quotationWords.push_back(std::move(w));
  const compose::WordTrie trie(std::move(listWords), quotationWords);
  out << "words: " << Printable(listPath) << " (" << trie.ListWordCount()
      << (trie.ListWordCount() == 1 ? " word)\n" : " words)\n");

  int unique = 0, notUnique = 0, undecided = 0, failed = 0;
  for (const CheckItem& item : items) {
    switch (Report(item, trie, options, surroundings, out)) {
      case kCheckAllUnique: ++unique; break;
      case kCheckNotUnique: ++notUnique; break;
      case kCheckUndecided: ++undecided; break;
      default: ++failed; break;
    }
  }
  out << items.size() << (items.size() == 1 ? " acrostic: " : " acrostics: ") << unique << " unique, " << notUnique
      << " not unique, " << undecided << " undecided";
  if (failed) out << ", " << failed << " not checked";
  out << "\n";
  if (failed) return kCheckFailed;
  if (notUnique) return kCheckNotUnique;
  if (undecided) return kCheckUndecided;
  return kCheckAllUnique;
}

int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunCheck(args, out, err, RealSurroundings());
}

namespace {
constexpr const char kCheckUsageLine[] = "--check [--words FILE] [--limit N] [--time-limit S] FILE";
std::string CheckHelp() {
  return "--check tells, for each acrostic of an input file or a puzzle file, whether\n"
         "its quotation is the only way to fill its grid from the pools with words of\n"
         "the word list; --check --help tells more. Exit status 0: every acrostic has\n"
         "one reading, 3: some have others, 4: some could not be decided in time.\n";
}
int RunCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunCheck(args, out, err);
}
}  // namespace

MakeCommand CheckCommand() { return {"--check", "", kCheckUsageLine, CheckHelp, RunCheckCommand}; }

std::string CheckHelpText() {
  std::ostringstream s;
  s << "usage: " << kMakeProgram << " --check [--words FILE] [--limit N] [--time-limit S] FILE\n"
    << "\n"
    << "Tells, for each acrostic of FILE, an input file as the build reads it or a\n"
    << "puzzle file (a name ending in .OQL), whether its quotation is the only way\n"
    << "to fill its grid from the pools. A reading puts into every letter square a\n"
    << "character of its column's pool, each used at most once, so that every word\n"
    << "of every row is in the word list: punctuation at a word's ends does not\n"
    << "count, words joined by a hyphen count one by one, and an apostrophe inside\n"
    << "a word stays (DON'T). Each quotation's own words always count as words\n"
    << "for it. Nothing is written.\n"
    << "\n"
    << "  --words FILE        the word list: one word a line, any case, # lines\n"
    << "                      ignored (default " << kDefaultWordList << ")\n"
    << "  --limit N           other readings to show per acrostic (default 5)\n"
    << "  --time-limit S      seconds to search one acrostic before giving up\n"
    << "                      (default 10)\n"
    << "\n"
    << "Each other reading is shown with the words that differ in [ ]. The exit\n"
    << "status is 0 when every acrostic is unique, 3 when some are not, 4 when\n"
    << "none was found ambiguous but some were undecided in time, 1 when the file\n"
    << "is refused or a record is damaged, and 2 for wrong arguments.\n";
  return s.str();
}

}  // namespace oq::make
