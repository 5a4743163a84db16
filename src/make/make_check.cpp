// The --check command: options, the file to check (an input file goes
// through the same parse and composition as a build, a puzzle file is read
// record by record and each record checked before use), the word list with
// every quotation's words added, one search per acrostic and the report.
#include "make/make_check.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>
#include <thread>
#include <utility>

#include "compose/random_generator.h"
#include "compose/reading_batch.h"
#include "compose/reading_search.h"
#include "compose/word_list.h"
#include "make/check_report.h"
#include "make/make_commands.h"
#include "make/make_files.h"
#include "make/make_grade.h"
#include "make/make_tool.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/record_format.h"

namespace oq::make {

namespace {

// Upper bound for --limit, quoted in both the refusal and the range check through this constant.
constexpr int kMaxLimit = 1000;
// In seconds, which makes 86400. The refusal in ParseOptions spells that number out, so the two
// must change together.
constexpr double kMaxTimeLimit = 24 * 60 * 60;

// Bounds the -j value only; the default taken from the number of cores is not held to it.
constexpr int kMaxWorkers = 256;
// These three defaults are also streamed into the help text, so a change here shows there too.
constexpr int kDefaultLimit = 50;
constexpr double kDefaultTimeLimit = 10;
constexpr double kDefaultRunTimeLimit = 120;

struct CheckOptions {
  CheckOptions() {
    report.limit = kDefaultLimit;
    report.timeLimit = kDefaultTimeLimit;
    report.runTimeLimit = kDefaultRunTimeLimit;
  }
  std::string file;
  WordOptions words;
  int workers = 0;  // 0: up to one per core, as the work is worth them
  ReportOptions report;
};

// Leaves seconds untouched unless the whole text is a number above 0 and within the limit.
bool ParseSeconds(const std::string& v, double& seconds) {
  char* end = nullptr;
  errno = 0;
  const double s = std::strtod(v.c_str(), &end);
  // An empty text needs its own test, since strtod then stops at the terminator just as after a
  // full number. "10s" fails on the leftover "s", errno catches values out of a double's range,
  // and isfinite catches "nan", which would pass both comparisons.
  if (v.empty() || *end != '\0' || errno != 0 || !std::isfinite(s) || s <= 0 || s > kMaxTimeLimit) return false;
  seconds = s;
  return true;
}

// Works as ParseSeconds does, for decimal whole numbers: "3.5" and "0x10" both leave text behind
// and are refused.
bool ParseWhole(const std::string& v, int low, int high, int& n) {
  char* end = nullptr;
  errno = 0;
  // The range is tested on the long, before the cast, so a value too large for an int is refused
  // and not cut down to one that fits.
  const long x = std::strtol(v.c_str(), &end, 10);
  if (v.empty() || *end != '\0' || errno != 0 || x < low || x > high) return false;
  n = static_cast<int>(x);
  return true;
}

// One acrostic to check: where it came from and its grid, or why not.
struct CheckItem {
  std::string label;
  std::optional<compose::ReadingGrid> grid;
  std::string problem;
  std::vector<AllowedReading> allowed;
};

bool EndsWithNoCase(const std::string& s, const std::string& tail) {
  // Without this test the start of the comparison would lie before the beginning of a short name.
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
    std::string problem;
    if (const int word = ParseWordOption(args, i, options.words, problem)) {
      if (word < 0) return refuse(problem);
      continue;
    }
    const bool takesValue = a == "--limit" || a == "--time-limit" || a == "--run-time-limit" || a == "-j";
    if (takesValue && i + 1 == args.size()) return refuse(a + " needs a value");
    if (a == "--limit") {
      if (!ParseWhole(args[++i], 1, kMaxLimit, options.report.limit))
        return refuse("--limit takes a whole number from 1 to " + std::to_string(kMaxLimit));
    } else if (a == "-j") {
      if (!ParseWhole(args[++i], 1, kMaxWorkers, options.workers))
        return refuse("-j takes a whole number from 1 to " + std::to_string(kMaxWorkers));
    } else if (a == "--time-limit" || a == "--run-time-limit") {
      double& seconds = a == "--time-limit" ? options.report.timeLimit : options.report.runTimeLimit;
      if (!ParseSeconds(args[++i], seconds))
        return refuse(a + " takes a number of seconds above 0 and at most 86400");
    } else if (a == "--hide-punctuation") {
      options.report.hidePunctuation = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return refuse("unknown option " + Printable(a));
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 1) return refuse("give one FILE to check, an input file or a puzzle file");
  if (std::string problem; !WordOptionsAgree(options.words, problem)) return refuse(problem);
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
    for (const MakeEntry::Allow& allow : entry.allows) item.allowed.push_back({allow.line, allow.reading});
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
bool ItemsOfPuzzleFile(const std::string& path, std::vector<CheckItem>& items, std::ostream& err) {
  constexpr std::size_t kRecord = puzzle::format::kAcrosticSize;
  PuzzleFileBytes file;
  const FileProblem problem = ReadPuzzleFile(path, file);
  if (problem.kind != FileProblem::kNone) {
    // A nonzero error is a system error number and gets the system's text; otherwise the reader's
    // own description is used.
    err << kMakeProgram << ": cannot read " << Printable(path) << ": "
        << (problem.error != 0 ? std::strerror(problem.error) : problem.what) << "\n";
    return false;
  }
  // The checks go from the file as a whole to its contents: header, then length, then number of
  // acrostics. Each has its own message and ends the reading.
  if (!file.hasHeader) {
    err << kMakeProgram << ": " << Printable(path) << ": not a puzzle file (shorter than its header record)\n";
    return false;
  }
  if (file.TooLong()) {
    err << kMakeProgram << ": " << Printable(path) << ": not a puzzle file (more than " << puzzle::kMaxAcrostics
        << " acrostics)\n";
    return false;
  }
  const std::size_t count = file.acrostics;
  if (count == 0) {
    err << kMakeProgram << ": " << Printable(path) << ": the puzzle file holds no acrostic\n";
    return false;
  }
  for (std::size_t n = 1; n <= count; ++n) {
    // Record 0 is the header, which takes up one record's length, so acrostic n starts at n *
    // kRecord and the count runs from 1. The pointer leads into file.bytes and is used only while
    // file is alive.
    const auto* record = reinterpret_cast<const uint8_t*>(file.bytes.data() + n * kRecord);
    CheckItem item;
    item.label = "acrostic " + std::to_string(n);
    // A record that cannot be used fills in problem and does not stop the loop, so the other
    // acrostics are still checked.
    item.grid = compose::GridFromRecord(puzzle::DecodeAcrostic(record), item.problem);
    items.push_back(std::move(item));
  }
  return true;
}

// Comparing the rows with themselves leaves no word different, so the text comes out without
// brackets.
std::string QuotationText(const std::vector<std::string>& rows) { return ReadingText(rows, rows); }

}  // namespace

// Leaves the default word list as the struct sets it and supplies the clock and the number of
// cores.
CheckSurroundings RealSurroundings() {
  CheckSurroundings s;
  // A steady clock, so that setting the system time during a search does not shorten or stretch a
  // limit. Its zero point is arbitrary; only differences between two calls mean anything.
  s.seconds = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
  // hardware_concurrency may return 0 when the number is not known; one core is assumed then.
  s.cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return s;
}

// Joins the words of all rows with single spaces and puts brackets around those that differ from
// the quotation. With the quotation row "IN THE", the reading "PI THE" gives "[PI] THE".
std::string ReadingText(const std::vector<std::string>& reading, const std::vector<std::string>& quotation) {
  std::string text;
  for (std::size_t r = 0; r < reading.size(); ++r) {
    for (const compose::RowToken& t : compose::TokensOfRow(reading[r])) {
      const std::string token = reading[r].substr(static_cast<std::size_t>(t.start), static_cast<std::size_t>(t.length));
      // The word is compared with the same squares of the quotation, not searched for in it. The
      // rows must line up: compare throws if a word starts beyond the end of the quotation's row.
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
                        ? ItemsOfPuzzleFile(options.file, items, err)
                        : ReadInput(options.file, contents, err) && ItemsOfInput(options.file, contents, items, err);
  if (!read) return kCheckFailed;

  WordList list;
  if (!LoadWordList(options.words, surroundings, list, err)) return kCheckFailed;
  std::vector<std::string> quotationWords;
  for (const CheckItem& item : items)
    if (item.grid)
      for (std::string& w : compose::QuotationWords(*item.grid)) quotationWords.push_back(std::move(w));
  const compose::WordTrie trie(list.text, list.entries, quotationWords, list.parts);
  options.report.trie = &trie;
  options.report.commonGrade = list.commonGrade;
  out << "words: " << list.shown << " (" << trie.ListWordCount() << (trie.ListWordCount() == 1 ? " word" : " words");
  if (!list.parts.empty())
    out << "; common: sizes up to " << list.commonGrade << ", " << trie.GradedWordCount(list.commonGrade) << " words";
  out << ")\n";
  if (list.scowlMissing)
    out << "words: scowl is not installed (" << Printable(list.scowlFolder)
        << "), so every word counts as common and none is weak\n";

  std::vector<const compose::ReadingGrid*> grids;
  std::vector<std::size_t> itemOfGrid;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].grid) {
      grids.push_back(&*items[i].grid);
      itemOfGrid.push_back(i);
    }
  compose::BatchLimits limits;
  limits.workers = options.workers > 0 ? options.workers : std::max(1, surroundings.cores);
  limits.byTheWork = options.workers == 0;
  limits.gridSeconds = options.report.timeLimit;
  limits.runSeconds = options.report.runTimeLimit;
  limits.seconds = surroundings.seconds;
  // The grade knows the common words alone, as a reader does.
  limits.gradeUpTo = list.commonGrade;

  int unique = 0, givenPhrase = 0, weak = 0, ambiguous = 0, undecided = 0, failed = 0;
  auto count = [&](GridVerdict verdict) {
    switch (verdict) {
      case GridVerdict::kUnique: ++unique; break;
      case GridVerdict::kUniqueGivenPhrase: ++givenPhrase; break;
      case GridVerdict::kWeak: ++weak; break;
      case GridVerdict::kAmbiguous: ++ambiguous; break;
      case GridVerdict::kUndecided: ++undecided; break;
      case GridVerdict::kNotChecked: ++failed; break;
    }
  };
  std::size_t reported = 0;  // items told so far, in order
  auto reportUnchecked = [&](std::size_t upTo) {
    for (; reported < upTo; ++reported) {
      out << items[reported].label << ": not checked: " << items[reported].problem << "\n";
      count(GridVerdict::kNotChecked);
    }
  };
  compose::CheckGrids(grids, trie, limits, [&](std::size_t g, const compose::GridCheck& check) {
    reportUnchecked(itemOfGrid[g]);
    out << items[reported].label << ": " << QuotationText(grids[g]->quotation) << "\n";
    if (check.grade) WriteGradeLine(*check.grade, out);
    count(ReportGrid(*grids[g], check, options.report, out, items[reported].allowed));
    out.flush();
    ++reported;
  });
  reportUnchecked(items.size());
  out << items.size() << (items.size() == 1 ? " acrostic: " : " acrostics: ") << unique << " unique, " << givenPhrase
      << " unique given the hidden phrase, " << weak << " weak, " << ambiguous << " ambiguous, " << undecided
      << " undecided";
  if (failed) out << ", " << failed << " not checked";
  out << "\n";
  if (failed) return kCheckFailed;
  if (ambiguous) return kCheckAmbiguous;
  if (undecided) return kCheckUndecided;
  if (weak) return kCheckWeak;
  return kCheckAllUnique;
}

// The form the command uses, with the real clock, cores and default list; the other overload lets
// a caller supply its own.
int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunCheck(args, out, err, RealSurroundings());
}

namespace {
constexpr const char kCheckUsageLine[] =
    "--check [--words FILE] [--all-words] [--limit N]\n"
    "                             [--list-size N] [--common-size N]\n"
    "                             [--hide-punctuation] [-j N] [--time-limit S]\n"
    "                             [--run-time-limit S] FILE";
std::string CheckHelp() {
  return "--check tells, for each acrostic of an input file or a puzzle file, whether\n"
         "its quotation is the only way to fill its grid from the pools with words of\n"
         "the word list, how bad the other readings are and why they can be;\n"
         "--check --help tells more. Exit status 0: every acrostic unique, or unique\n"
         "given its hidden phrase, 3: some ambiguous, 4: some undecided in time, 5:\n"
         "some weak.\n";
}
int RunCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunCheck(args, out, err);
}
}  // namespace

// The empty alias leaves --check as the only word that selects this command.
MakeCommand CheckCommand() { return {"--check", "", kCheckUsageLine, CheckHelp, RunCheckCommand}; }

std::string CheckHelpText() {
  std::ostringstream s;
  s << "usage: " << kMakeProgram << " " << kCheckUsageLine << "\n"
    << "\n"
    << "Tells, for each acrostic of FILE, an input file as the build reads it or a\n"
    << "puzzle file (a name ending in .OQL), whether its quotation is the only way\n"
    << "to fill its grid from the pools. A reading puts into every letter square a\n"
    << "character of its column's pool, each used at most once, so that every word\n"
    << "of every row is in the word list: punctuation at a word's ends does not\n"
    << "count, . ! ? and ' inside a word stay part of it (E.G, WHAT?NO, DON'T), and\n"
    << "words joined by a hyphen count one by one, as a hyphenated entry of the\n"
    << "list gives two words. Each quotation's own words always count as words for\n"
    << "it. Nothing is written.\n"
    << "\n"
    << "The word list is Debian's scowl (" << kScowlFolder << "), which files\n"
    << "English words by commonness in sizes 10 (the commonest) to 95: the words,\n"
    << "contractions and the pronoun I of the English and American files up to\n"
    << "--list-size, without abbreviations, names, capitalised words and the\n"
    << "plurals of letters (cs, ts). Words up to --common-size are common, the\n"
    << "others rare. Where scowl is missing, " << kDefaultWordList << " is read as\n"
    << "--words reads a list, and the report says so.\n"
    << "\n"
    << "  --words FILE        another word list: one word a line, any case, # lines\n"
    << "                      ignored; all its words count as common. Left out:\n"
    << "                      entries with a capital letter (names; A, I, O and\n"
    << "                      I'd, I'll, I'm, I've are kept), possessives (a final\n"
    << "                      's; it's, let's, who's and the like are kept), those\n"
    << "                      with a dot or a digit, and single letters but A, I, O\n"
    << "  --all-words         take every entry of the list (with scowl, its\n"
    << "                      abbreviations and names too)\n"
    << "  --list-size N       scowl's sizes read (default " << kDefaultListSize << "): 10, 20, 35, 40, 50,\n"
    << "                      55, 60, 70, 80 or 95\n"
    << "  --common-size N     scowl's sizes that are common words (default " << kDefaultCommonSize << ")\n"
    << "  --limit N           changes to show per acrostic, the worst first\n"
    << "                      (default " << kDefaultLimit << ")\n"
    << "  --hide-punctuation  do not show the changes that only move punctuation\n"
    << "  -j N                acrostics searched at once (default: up to one per core,\n"
    << "                      started as the work turns out to need them)\n"
    << "  --time-limit S      seconds to search one acrostic before giving up\n"
    << "                      (default " << kDefaultTimeLimit << ")\n"
    << "  --run-time-limit S  seconds for the whole check, after which the\n"
    << "                      acrostics not yet decided are reported undecided\n"
    << "                      (default " << kDefaultRunTimeLimit << ")\n"
    << "\n"
    << "The letters left in the pools spell the hidden phrase, column by column.\n"
    << "An other reading is of one of three kinds:\n"
    << "  ambiguous   it leaves over exactly the phrase's letters (each column only\n"
    << "              moves its own letters between rows) and every word in it is\n"
    << "              common or the quotation's own: nothing tells it apart\n"
    << "  weak        it leaves over the phrase's letters but needs a rare word\n"
    << "  exposed by the phrase\n"
    << "              it leaves over other letters, which the phrase shows wrong\n"
    << "Each acrostic's verdict is its worst kind: \"ambiguous\" or \"weak\" with\n"
    << "the count of each kind, \"unique given the hidden phrase\" when every other\n"
    << "reading is exposed by it, or \"unique\". The readings are made of changes\n"
    << "in groups that combine freely (the line under the verdict counts them);\n"
    << "the changes are listed worst first, the most plausible first within a\n"
    << "kind (the commonest words, the fewest squares), each with its words (rows\n"
    << "apart by /), the first few as the whole grid reads with it, its squares\n"
    << "by row and column from 1, and why it can be: for an ambiguous or weak one\n"
    << "the letters its columns trade between rows, which only rewording the\n"
    << "quotation removes; for an exposed one what it leaves over of each\n"
    << "column's pool instead of the quotation's leftovers, the letters of the\n"
    << "hidden phrase that let it in, which another phrase may keep out. --limit\n"
    << "cuts the list's mildest end and says what it left out. A search given up\n"
    << "after finding readings lists those, with the words that differ in [ ].\n"
    << "The report is the same whatever -j is, unless a time limit is reached.\n"
    << "Under each acrostic's heading a line gives its grade, as --grade makes it\n"
    << "with the same word options: from the common words alone, never the\n"
    << "quotation's own.\n"
    << "\n"
    << "An input file may settle an other reading: a line such as\n"
    << "  allow: DOG / YOU\n"
    << "in an acrostic's block names a change the author has read and judged no\n"
    << "sensible reading, by its words as the report gives them, the reading's\n"
    << "side alone or the whole \"YOU / DOG -> DOG / YOU\", in any case. The report\n"
    << "lists it as allowed and it no longer counts against the verdict; an\n"
    << "allow: that matches nothing is reported, so that stale ones can go. A\n"
    << "build ignores allow: lines.\n"
    << "\n"
    << "The exit status is 0 when every acrostic is unique or unique given the\n"
    << "hidden phrase, 3 when some are ambiguous, 4 when none is ambiguous but\n"
    << "some were undecided in time, 5 when the worst are weak, 1 when the file is\n"
    << "refused or a record is damaged, and 2 for wrong arguments.\n";
  return s.str();
}

}  // namespace oq::make
