// The --grade command: its options, the acrostics of each file (an input file
// composed as a build composes it, a puzzle file through the reader --print
// uses), one line each, the warnings, and a summary per file. The grading
// runs on the calling thread, one acrostic after another: it takes a few
// milliseconds each, and its report is the same on every machine.
#include "make/make_grade.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <ostream>

#include "compose/editor_lint.h"
#include "compose/random_generator.h"
#include "compose/reading_search.h"
#include "make/make_files.h"
#include "make/make_print.h"
#include "make/make_puzzle_reader.h"
#include "make/make_tool.h"

namespace oq::make {

namespace {

using compose::DeductionRule;
using compose::PuzzleGrade;

constexpr int kGradeUsage = 2;
constexpr const char kGradeUsageLine[] =
    "--grade [--words FILE] [--all-words] [--list-size N]\n"
    "                             [--common-size N] FILE...";

std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

bool EndsWithNoCase(const std::string& s, const std::string& tail) {
  if (s.size() < tail.size()) return false;
  return std::equal(tail.begin(), tail.end(), s.end() - static_cast<std::ptrdiff_t>(tail.size()), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

// One acrostic of a file: its number, its grid or why there is none, and
// what the warnings look at.
struct GradeItem {
  int number = 0;
  std::optional<compose::ReadingGrid> grid;
  std::string problem;
  std::string phrase;
  bool phraseSpaced = true;
  std::string sentence;
};

bool ItemsOfInput(const std::string& path, std::vector<GradeItem>& items, std::ostream& err) {
  std::string text;
  if (!ReadInput(path, text, err)) return false;
  std::vector<MakeError> errors;
  const MakeInput input = ParseMakeInput(text, errors);
  // The pools as the build scrambles them, from the start of a run.
  compose::ResetRandom();
  for (std::size_t i = 0; i < input.acrostics.size(); ++i) {
    const MakeEntry& entry = input.acrostics[i];
    puzzle::WorkRecord work;
    MakeError error;
    if (!ComposeFromEntry(entry, work, error)) {
      errors.push_back(error);
      continue;
    }
    GradeItem item;
    item.number = static_cast<int>(i) + 1;
    item.grid = compose::GridFromRecord(work.acrostic, item.problem);
    item.phrase = entry.phrase;
    item.sentence = entry.sentence;
    items.push_back(std::move(item));
  }
  compose::ResetRandom();
  if (errors.empty()) return true;
  std::stable_sort(errors.begin(), errors.end(), [](const MakeError& a, const MakeError& b) { return a.line < b.line; });
  for (const MakeError& e : errors) err << Printable(path) << ":" << e.line << ": " << e.message << "\n";
  return false;
}

// False when the file is no puzzle file or a record is damaged; the
// acrostics that could be read are graded all the same.
bool ItemsOfPuzzleFile(const std::string& path, std::vector<GradeItem>& items, std::ostream& err) {
  const int status = ForEachAcrostic(path, {}, err, [&](const ChosenAcrostic& chosen) {
    GradeItem item;
    item.number = chosen.number;
    item.grid = compose::GridFromRecord(chosen.record, item.problem);
    item.phrase = HiddenPhraseOf(chosen.record);
    item.phraseSpaced = false;
    item.sentence = chosen.record.completionSentence.str();
    items.push_back(std::move(item));
  });
  return status == 0;
}

struct GradeOptions {
  std::vector<std::string> files;
  WordOptions words;
};

int ParseOptions(const std::vector<std::string>& args, GradeOptions& options, std::ostream& err) {
  auto refuse = [&err](const std::string& message) {
    err << kMakeProgram << ": --grade: " << message << "\n"
        << "usage: " << kMakeProgram << " " << kGradeUsageLine << "\n";
    return kGradeUsage;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string problem;
    if (const int word = ParseWordOption(args, i, options.words, problem)) {
      if (word < 0) return refuse(problem);
    } else if (a.size() > 1 && a[0] == '-') {
      return refuse("unknown option " + Printable(a));
    } else {
      options.files.push_back(a);
    }
  }
  if (options.files.empty()) return refuse("give a FILE to grade, an input file or a puzzle file");
  if (std::string problem; !WordOptionsAgree(options.words, problem)) return refuse(problem);
  return 0;
}

std::string Column(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The file's acrostics, warnings and summary; false when something in it
// could not be graded.
bool GradeFile(const std::string& path, const compose::WordTrie& words, std::ostream& out, std::ostream& err) {
  std::vector<GradeItem> items;
  // An input file that a build would refuse is refused whole, as --check
  // refuses it; of a puzzle file the records that are whole are graded.
  const bool puzzle = EndsWithNoCase(path, ".OQL");
  const bool read = puzzle ? ItemsOfPuzzleFile(path, items, err) : ItemsOfInput(path, items, err);
  if ((!read && !puzzle) || items.empty()) return false;
  out << Printable(path) << ": " << Plural(static_cast<int>(items.size()), "acrostic", "acrostics") << "\n"
      << "   N grade rows cols blank run thin  hardest rule needed\n";
  std::array<int, compose::kHardestGrade + 1> byGrade{};
  int ungraded = 0;
  std::vector<compose::LintEntry> lint;
  for (const GradeItem& item : items) {
    out << Column(std::to_string(item.number), 4);
    if (!item.grid) {
      out << "     -  not graded: " << item.problem << "\n";
      ++ungraded;
      continue;
    }
    const PuzzleGrade g = compose::GradeGrid(*item.grid, words);
    ++byGrade[static_cast<std::size_t>(g.grade)];
    const compose::GridShape& s = g.shape;
    out << Column(std::to_string(g.grade), 6) << Column(std::to_string(s.rows), 5)
        << Column(std::to_string(s.columns), 5) << Column(std::to_string(s.blankSquares), 6)
        << Column(std::to_string(s.longestBlankRun), 4) << Column(std::to_string(s.thinColumns.size()), 5) << "  "
        << GradeReason(g) << "\n";
    lint.push_back({item.number, s, item.phrase, item.phraseSpaced, item.sentence});
  }
  const std::vector<compose::LintWarning> warnings = compose::LintAcrostics(lint);
  for (const compose::LintWarning& w : warnings)
    out << "  warning: acrostic " << w.acrostic << ": " << Printable(w.problem) << "\n"
        << "    " << w.advice << "\n";
  out << Printable(path) << ": grade";
  for (int grade = compose::kEasiestGrade; grade <= compose::kHardestGrade; ++grade)
    out << (grade > compose::kEasiestGrade ? ", " : " ") << grade << ": " << byGrade[static_cast<std::size_t>(grade)];
  if (ungraded) out << ", not graded: " << ungraded;
  out << "; " << Plural(static_cast<int>(warnings.size()), "warning", "warnings") << "\n";
  return read && ungraded == 0;
}

}  // namespace

std::string GradeReason(const PuzzleGrade& grade) {
  const compose::Deduction& d = grade.deduction;
  std::string text;
  if (d.finished) {
    for (int r = compose::kDeductionRules; r-- > 0;)
      if (d.Used(static_cast<DeductionRule>(r))) {
        text = compose::DeductionRuleName(static_cast<DeductionRule>(r));
        break;
      }
    if (text.empty()) text = "nothing to deduce";
    text += ", " + Plural(d.totalRounds, "round", "rounds");
    if (d.choices) text += ", " + Plural(d.choices, "choice", "choices");
    if (d.guesses) text += ", " + std::to_string(d.guesses) + " back";
    return text;
  }
  return std::string(d.gaveUp ? "given up" : d.contradiction ? "dead end" : "stuck") + " at " + std::to_string(d.filledSquares) + " of " +
         std::to_string(d.letterSquares) + " squares";
}

void WriteGradeLine(const PuzzleGrade& grade, std::ostream& out) {
  out << "  grade " << grade.grade << ": " << GradeReason(grade) << "\n";
}

int RunGrade(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const WordPlaces& places) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << GradeHelpText().substr(1);
    return kMakeDone;
  }
  GradeOptions options;
  if (int status = ParseOptions(args, options, err)) return status;
  WordList list;
  if (!LoadWordList(options.words, places, list, err)) return kMakeRefused;
  const compose::WordTrie words = CommonWords(list);
  out << "words: " << list.commonShown << " (" << words.ListWordCount()
      << (words.ListWordCount() == 1 ? " word)\n" : " words)\n");
  if (list.scowlMissing)
    out << "words: scowl is not installed (" << Printable(list.scowlFolder) << "), so every word counts as common\n";
  bool all = true;
  for (const std::string& file : options.files) all = GradeFile(file, words, out, err) && all;
  out.flush();
  return all ? kMakeDone : kMakeRefused;
}

int RunGrade(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunGrade(args, out, err, WordPlaces{});
}

std::string GradeHelpText() {
  return "\n"
         "--grade tells, for each acrostic of each FILE (an input file or a .OQL\n"
         "puzzle file), how hard it is to solve, from 1 to 5, with its rows,\n"
         "columns, blank squares, longest run of blank squares along a row and\n"
         "columns with at most one letter, and what a solver that deduces as a\n"
         "person does needed: it sees only the grid's blank squares and the pools,\n"
         "knows the common words of the check's list (scowl's sizes up to\n"
         "--common-size, 35, or every word of --words FILE; the word options as\n"
         "for --check, --list-size only where it is below --common-size), the\n"
         "same for every acrostic and never the quotation's, fills squares by\n"
         "named rules, easiest first, and chooses where the words leave it alike:\n"
         "  one letter left  a column's pool has one kind of character left\n"
         "  only word        one word it knows fits a word's squares and pools\n"
         "  one letter fits  every word that fits has the same letter there\n"
         "  only square      a letter the column must place fits only so many squares\n"
         "  pool shared out  no sharing out of the column's pool gives a square it\n"
         "  word tried       a word that fits leads the rules above to a dead end\n"
         "Grade 1 takes the first two rules alone; 2 also one letter fits or only\n"
         "square, or a choice; 3 the pool shared out, or 3 choices; 4 a word tried,\n"
         "or 6 choices; one more, at most 4, for 15 rounds or more; 5 is a grid the\n"
         "rules do not finish, or finish only after taking a choice back. Then the\n"
         "editor's warnings: a run of 8 or more blank squares, 4 or more columns with\n"
         "at most one letter, a completion sentence used before in the file, a\n"
         "phrase that begins with \"by\" or says again a word of its sentence, and a\n"
         "phrase that is a third of the pool letters or more; and a summary per file.\n"
         "The exit status is 0 when every acrostic was graded, 1 when a file or a\n"
         "record was refused, 2 for wrong arguments.\n";
}

MakeCommand GradeCommand() {
  return {"--grade", "", kGradeUsageLine, [] { return GradeHelpText().substr(1); },
          [](const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
            return RunGrade(args, out, err);
          }};
}

}  // namespace oq::make
