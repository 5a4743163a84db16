// The report's text. Rows and columns are counted from 1, as the player's
// grid is; a change is two lines, the words then the squares and the pools.
#include "make/check_report.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "make/make_check.h"

namespace oq::make {

namespace {

using compose::Alternative;
using compose::AlternativeGroup;
using compose::GridCheck;
using compose::GridOutcome;
using compose::kManyReadings;
using compose::ReadingAlternatives;
using compose::ReadingGrid;
using compose::ReadingVerdict;
using compose::RowToken;
using compose::SquareChange;

std::string SecondsText(double seconds) {
  std::ostringstream s;
  s << seconds;
  return s.str();
}

std::string Plural(std::uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "column 5", "columns 8-9", "columns 3, 5-7"; from 1.
std::string ColumnsText(const std::vector<int>& columns) {
  std::string text = columns.size() == 1 ? "column " : "columns ";
  for (std::size_t i = 0; i < columns.size();) {
    std::size_t j = i;
    while (j + 1 < columns.size() && columns[j + 1] == columns[j] + 1) ++j;
    if (i > 0) text += ", ";
    text += std::to_string(columns[i]);
    if (j > i) text += "-" + std::to_string(columns[j]);
    i = j + 1;
  }
  return text;
}

// The changed squares row by row: "row 1 columns 8-9; row 3 column 5".
std::string SquaresText(const Alternative& alt) {
  std::map<int, std::vector<int>> byRow;
  for (const SquareChange& c : alt.changes) byRow[c.row].push_back(c.column + 1);
  std::string text;
  for (auto& [row, columns] : byRow) {
    std::sort(columns.begin(), columns.end());
    if (!text.empty()) text += "; ";
    text += "row " + std::to_string(row + 1) + " " + ColumnsText(columns);
  }
  return text;
}

// The tokens the change touches, before and after, rows apart by " / ":
// "IN / THE -> PI / INS".
std::string WordsText(const ReadingGrid& grid, const Alternative& alt) {
  const std::vector<std::string> rows = compose::WithAlternative(grid, alt);
  std::string before, after;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string was, is;
    for (const RowToken& t : compose::TokensOfRow(grid.quotation[r])) {
      const bool touched = std::any_of(alt.changes.begin(), alt.changes.end(), [&](const SquareChange& c) {
        return static_cast<std::size_t>(c.row) == r && c.column >= t.start && c.column < t.start + t.length;
      });
      if (!touched) continue;
      const auto start = static_cast<std::size_t>(t.start), length = static_cast<std::size_t>(t.length);
      was += (was.empty() ? "" : " ") + grid.quotation[r].substr(start, length);
      is += (is.empty() ? "" : " ") + rows[r].substr(start, length);
    }
    if (was.empty()) continue;
    before += (before.empty() ? "" : " / ") + was;
    after += (after.empty() ? "" : " / ") + is;
  }
  return before + " -> " + after;
}

// What the change leaves over of each column's pool that the quotation does
// not, and what it takes that the quotation leaves: the hidden phrase's
// letters that let it in. Letters that only move within a column cancel out.
std::string LeftoverText(const ReadingGrid& grid, const Alternative& alt) {
  const std::vector<std::string> rows = compose::WithAlternative(grid, alt);
  std::vector<int> columns;
  for (const SquareChange& c : alt.changes) columns.push_back(c.column);
  std::sort(columns.begin(), columns.end());
  columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
  auto spaced = [](const std::string& letters) {
    std::string text;
    for (char ch : letters) text += (text.empty() ? "" : " ") + std::string(1, ch);
    return text;
  };
  std::string text;
  for (int c : columns) {
    std::string was, is, freed, taken;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      was += grid.quotation[r][static_cast<std::size_t>(c)];
      is += rows[r][static_cast<std::size_t>(c)];
    }
    std::sort(was.begin(), was.end());
    std::sort(is.begin(), is.end());
    std::set_difference(was.begin(), was.end(), is.begin(), is.end(), std::back_inserter(freed));
    std::set_difference(is.begin(), is.end(), was.begin(), was.end(), std::back_inserter(taken));
    if (freed.empty()) continue;
    text += (text.empty() ? "leaves over " : ", ") + spaced(freed) + " (not " + spaced(taken) + ") in column " +
            std::to_string(c + 1);
  }
  return text.empty() ? "leaves over the same letters" : text;
}

class GroupsReport {
 public:
  GroupsReport(const ReadingGrid& grid, const ReportOptions& options, std::ostream& out)
      : grid_(grid), options_(options), out_(out) {}

  void Write(const ReadingAlternatives& alternatives) {
    const std::vector<AlternativeGroup>& groups = alternatives.groups;
    out_ << "  not unique: ";
    if (alternatives.otherReadings == kManyReadings)
      out_ << "more other readings than can be counted";
    else
      out_ << Plural(alternatives.otherReadings, "other reading", "other readings");
    if (groups.size() > 1) {
      out_ << "; these " << groups.size() << " groups of changes combine freely\n  (";
      for (std::size_t g = 0; g < groups.size(); ++g) out_ << (g ? " x " : "") << Ways(groups[g]);
      std::uint64_t product = 1;
      for (const AlternativeGroup& group : groups)
        product = Ways(group) != 0 && product > kManyReadings / Ways(group) ? kManyReadings : product * Ways(group);
      if (product != kManyReadings) out_ << " = " << product;
      out_ << " ways with the quotation's)";
    }
    out_ << ":\n";
    std::size_t visible = 0, hidden = 0;
    for (const AlternativeGroup& group : groups)
      for (const Alternative& alt : group.alternatives) ++(Hidden(alt) ? hidden : visible);
    for (std::size_t g = 0; g < groups.size() && shown_ < options_.limit; ++g) Group(groups[g], g + 1);
    const auto limit = static_cast<std::size_t>(options_.limit);
    if (visible > limit)
      out_ << "  (" << Plural(visible - limit, "more change", "more changes") << " not shown; --limit shows more)\n";
    if (hidden > 0)
      out_ << "  (" << Plural(hidden, "change that only moves", "changes that only move") << " punctuation not shown)\n";
  }

 private:
  static std::uint64_t Ways(const AlternativeGroup& group) {
    return group.readings == kManyReadings ? kManyReadings : group.readings + 1;
  }

  bool Hidden(const Alternative& alt) const { return options_.hidePunctuation && alt.punctuationOnly; }

  void Group(const AlternativeGroup& group, std::size_t number) {
    const std::string label = std::to_string(number) + ".";
    if (std::all_of(group.alternatives.begin(), group.alternatives.end(),
                    [this](const Alternative& alt) { return Hidden(alt); }))
      return;
    if (group.toldApart && group.alternatives.size() == 1) {
      Change(group.alternatives[0], label, "  ");
      return;
    }
    out_ << "  " << label << " ";
    const std::size_t k = group.alternatives.size();
    if (!group.toldApart) {
      std::vector<int> columns;
      for (const Alternative& alt : group.alternatives)
        for (const SquareChange& c : alt.changes) columns.push_back(c.column + 1);
      std::sort(columns.begin(), columns.end());
      out_ << ColumnsText({columns.front(), columns.back()}) << ": "
           << Plural(group.readings, "reading", "readings") << ", too many to tell apart; the first "
           << k << ":\n";
    } else if (group.readings == k) {
      out_ << "one of these " << k << " changes:\n";
    } else {
      out_ << group.readings << " readings made of these " << k << " changes, not all of which go together:\n";
    }
    for (std::size_t i = 0; i < k; ++i)
      if (!Hidden(group.alternatives[i])) Change(group.alternatives[i], label + std::to_string(i + 1), "     ");
  }

  void Change(const Alternative& alt, const std::string& label, const std::string& indent) {
    if (Hidden(alt)) return;
    if (++shown_ > options_.limit) return;
    out_ << indent << label << " " << WordsText(grid_, alt) << (alt.punctuationOnly ? "  (punctuation only)" : "")
         << "\n";
    const std::string under = indent + std::string(label.size() + 1, ' ');
    Wrapped(under, SquaresText(alt), "; ");
    Wrapped(under, LeftoverText(grid_, alt), ", ");
  }

  // The text in lines of at most 79 columns, each indented, broken only
  // after the separators between its items.
  void Wrapped(const std::string& indent, const std::string& text, const std::string& separator) {
    constexpr std::size_t kWidth = 79;
    std::string line = indent;
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = text.find(separator, at);
      end = end == std::string::npos ? text.size() : end + 1;
      const std::string item = text.substr(at, end - at);
      if (line.size() > indent.size() && line.size() + 1 + item.size() > kWidth) {
        out_ << line << "\n";
        line = indent;
      }
      line += (line.size() > indent.size() ? " " : "") + item;
      at = end + (end < text.size());
    }
    out_ << line << "\n";
  }

  const ReadingGrid& grid_;
  const ReportOptions& options_;
  std::ostream& out_;
  int shown_ = 0;
};

// Why a search stopped short of its end when its own time limit was not it.
std::string WhyStopped(const GridCheck& check, const ReportOptions& options) {
  if (check.outcome == GridOutcome::kCutShort)
    return "the run's time limit of " + SecondsText(options.runTimeLimit) + " s was up";
  return check.search.outOfRoom ? "the search ran out of room" : "";
}

// A search that gave up after finding other readings: those it found, whole.
void WritePartial(const ReadingGrid& grid, const GridCheck& check, const ReportOptions& options, std::ostream& out) {
  const std::vector<std::vector<std::string>> paths =
      compose::GraphReadings(check.search.graph, grid, static_cast<std::size_t>(options.limit) + 1);
  std::vector<std::vector<std::string>> others;
  for (const auto& p : paths)
    if (p != grid.quotation && others.size() < static_cast<std::size_t>(options.limit)) others.push_back(p);
  const std::uint64_t all = compose::PathsToEnd(check.search.graph)[0][0];
  const std::vector<int32_t> quotation = compose::QuotationPath(check.search.graph, grid);
  const std::uint64_t found = all - (quotation.back() == 0 ? 1 : 0);
  const std::string stopped = WhyStopped(check, options);
  out << "  not unique: " << Plural(found, "other reading", "other readings") << " found before "
      << (stopped.empty() ? "the search gave up after " + SecondsText(options.timeLimit) + " s" : stopped)
      << (found > others.size() ? "; the first " + std::to_string(others.size()) : "") << ":\n";
  for (const auto& reading : others) out << "    " << ReadingText(reading, grid.quotation) << "\n";
}

}  // namespace

int ReportGrid(const ReadingGrid& grid, const GridCheck& check, const ReportOptions& options, std::ostream& out) {
  if (check.outcome == GridOutcome::kNotStarted) {
    out << "  not searched: the run's time limit of " << SecondsText(options.runTimeLimit) << " s was up\n";
    return kCheckUndecided;
  }
  switch (check.search.verdict) {
    case ReadingVerdict::kUnique:
      out << "  unique\n";
      return kCheckAllUnique;
    case ReadingVerdict::kUndecided: {
      const std::string stopped = WhyStopped(check, options);
      if (stopped.empty())
        out << "  undecided after " << SecondsText(options.timeLimit) << " s\n";
      else
        out << "  undecided: " << stopped << "\n";
      return kCheckUndecided;
    }
    case ReadingVerdict::kNoReading:
      out << "  not checked: the quotation itself does not read with these pools\n";
      return kCheckFailed;
    case ReadingVerdict::kNotUnique:
      break;
  }
  if (check.search.complete)
    GroupsReport(grid, options, out).Write(check.alternatives);
  else
    WritePartial(grid, check, options, out);
  return kCheckNotUnique;
}

}  // namespace oq::make
