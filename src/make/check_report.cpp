// The report's text. Rows and columns are counted from 1, as the player's
// grid is; a change is two lines, the words then the squares and the pools.
#include "make/check_report.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "compose/reading_kinds.h"
#include "make/make_check.h"

namespace oq::make {

namespace {

using compose::Alternative;
using compose::AlternativeGroup;
using compose::GridCheck;
using compose::GridOutcome;
using compose::RankedAlternative;
using compose::ReadingKind;
using compose::kManyReadings;
using compose::ReadingAlternatives;
using compose::ReadingGrid;
using compose::ReadingVerdict;
using compose::RowToken;
using compose::SquareChange;

// Goes through a stream because its default format drops trailing zeros: 10 comes out as "10" and
// 0.5 as "0.5", where std::to_string would give "10.000000".
std::string SecondsText(double seconds) {
  std::ostringstream s;
  s << seconds;
  return s.str();
}

// Only n == 1 takes the singular, so zero reads as "0 other readings".
std::string Plural(std::uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "column 5", "columns 8-9", "columns 3, 5-7"; from 1.
std::string ColumnsText(const std::vector<int>& columns) {
  // The caller passes the columns already counted from 1 and in ascending order; the runs below
  // are found by comparing neighbours only.
  std::string text = columns.size() == 1 ? "column " : "columns ";
  for (std::size_t i = 0; i < columns.size();) {
    // j moves to the last column of the consecutive run that starts at i. For 3, 5, 6, 7 the first
    // pass stays on 3 and writes "3"; the second runs from 5 to 7 and writes ", 5-7".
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
  // The map hands the rows back in ascending order whatever the order of the changes; the columns
  // within a row still need the sort below before ColumnsText can find runs.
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
    // Tokens are cut from the quotation's row, and the same start and length are then used on the
    // changed row, so the words before and after cover the same squares.
    for (const RowToken& t : compose::TokensOfRow(grid.quotation[r])) {
      // A token covers the squares from start up to, but not including, start + length. With start
      // 3 and length 2, a change in column 4 touches it and one in column 5 does not.
      const bool touched = std::any_of(alt.changes.begin(), alt.changes.end(), [&](const SquareChange& c) {
        return static_cast<std::size_t>(c.row) == r && c.column >= t.start && c.column < t.start + t.length;
      });
      if (!touched) continue;
      const auto start = static_cast<std::size_t>(t.start), length = static_cast<std::size_t>(t.length);
      was += (was.empty() ? "" : " ") + grid.quotation[r].substr(start, length);
      is += (is.empty() ? "" : " ") + rows[r].substr(start, length);
    }
    // Rows without a touched token add nothing, so " / " stands only between rows that really
    // change.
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
  // Two changed squares may share a column, which must be compared once as a whole; unique drops
  // only neighbouring duplicates, hence the sort first.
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
    // The whole column is gathered from both grids, unchanged squares included, so that a letter
    // moved to another row appears on both sides.
    for (std::size_t r = 0; r < rows.size(); ++r) {
      was += grid.quotation[r][static_cast<std::size_t>(c)];
      is += rows[r][static_cast<std::size_t>(c)];
    }
    // set_difference needs sorted ranges and counts repeats. A column AEE that becomes AET gives
    // freed "E" and taken "T"; one that goes from AET to TEA sorts to the same text and gives
    // nothing.
    std::sort(was.begin(), was.end());
    std::sort(is.begin(), is.end());
    std::set_difference(was.begin(), was.end(), is.begin(), is.end(), std::back_inserter(freed));
    std::set_difference(is.begin(), is.end(), was.begin(), was.end(), std::back_inserter(taken));
    // Both strings hold one character per row, so freed and taken have the same length, and
    // testing one of them is enough.
    if (freed.empty()) continue;
    // The letters are set apart by spaces and the columns by ", ", which lets Wrapped break the
    // line between columns but not inside a column's letters.
    text += (text.empty() ? "leaves over " : ", ") + spaced(freed) + " (not " + spaced(taken) + ") in column " +
            std::to_string(c + 1);
  }
  return text.empty() ? "leaves over the same letters" : text;
}

// "DOG / YOU" from "YOU / DOG -> DOG / YOU": upper case, one space between
// words, " / " between rows and " -> " between the sides.
std::string NormalAllow(const std::string& text) {
  std::string spaced;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    if (c == '/') {
      spaced += " / ";
    } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '>') {
      spaced += " -> ";
      ++i;
    } else {
      spaced += c == '\t' ? ' ' : c;
    }
  }
  std::string normal;
  std::istringstream words(spaced);
  for (std::string w; words >> w;) normal += (normal.empty() ? "" : " ") + w;
  return normal;
}

bool Allows(const std::string& allow, const std::string& wordsText) {
  if (allow.find(" -> ") != std::string::npos) return allow == wordsText;
  return allow == wordsText.substr(wordsText.find(" -> ") + 4);
}

// How a change that keeps the leftovers comes about: the rows between which
// each column moves its own letters, which the column holds in both
// readings. Columns that move letters between the same rows are told
// together: "rows 2 and 3 trade their letters in columns 12-16
// (B/W, O/U, R/S, H/T, ./H)".
std::string TradeText(const Alternative& alt) {
  std::map<int, std::pair<std::vector<int>, std::string>> byColumn;  // rows, letters
  for (const SquareChange& c : alt.changes) {
    byColumn[c.column].first.push_back(c.row + 1);
    byColumn[c.column].second += c.from;
  }
  // The columns of each set of rows, in the order of their first column.
  std::vector<std::pair<std::vector<int>, std::vector<int>>> clauses;  // rows, columns
  for (auto& [column, squares] : byColumn) {
    std::sort(squares.first.begin(), squares.first.end());
    std::sort(squares.second.begin(), squares.second.end());
    const std::vector<int>& rows = squares.first;  // a structured binding no lambda may take before C++20
    auto at = std::find_if(clauses.begin(), clauses.end(), [&rows](const auto& c) { return c.first == rows; });
    if (at == clauses.end()) at = clauses.insert(clauses.end(), {squares.first, {}});
    at->second.push_back(column);
  }
  auto listed = [](const std::vector<int>& items) {
    std::string t;
    for (std::size_t i = 0; i < items.size(); ++i)
      t += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + std::to_string(items[i]);
    return t;
  };
  std::string text;
  for (const auto& [rows, columns] : clauses) {
    std::string letters;
    std::vector<int> shown;
    for (int c : columns) {
      std::string spaced;
      for (char ch : byColumn[c].second) spaced += (spaced.empty() ? "" : "/") + std::string(1, ch);
      letters += (letters.empty() ? "" : ", ") + spaced;
      shown.push_back(c + 1);
    }
    text += (text.empty() ? "" : "; ") + std::string("rows ") + listed(rows) +
            (rows.size() == 2 ? " trade" : " move") + " their letters in " + ColumnsText(shown) + " (" + letters +
            ")";
  }
  return text;
}

const char* KindName(ReadingKind kind) {
  switch (kind) {
    case ReadingKind::kAmbiguous: return "ambiguous";
    case ReadingKind::kWeak: return "weak";
    case ReadingKind::kExposed: return "exposed by the phrase";
  }
  return "";
}

// The changes of one acrostic, classified, with what the author allowed.
struct Listing {
  std::vector<RankedAlternative> ranked;  // worst first, the allowed last
  std::vector<bool> allowed;              // per ranked
  std::vector<std::string> words;         // per ranked: WordsText
  std::vector<std::size_t> stale;         // allow lines that match nothing

  std::size_t Count(ReadingKind kind) const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < ranked.size(); ++i) n += !allowed[i] && ranked[i].kind == kind;
    return n;
  }
  std::size_t Allowed() const { return static_cast<std::size_t>(std::count(allowed.begin(), allowed.end(), true)); }
};

Listing ListingOf(const ReadingGrid& grid, std::vector<RankedAlternative> ranked,
                  const std::vector<AllowedReading>& allows) {
  Listing listing;
  std::vector<std::string> normal;
  for (const AllowedReading& a : allows) normal.push_back(NormalAllow(a.reading));
  std::vector<bool> used(allows.size(), false);
  std::vector<RankedAlternative> kept, allowed;
  std::vector<std::string> keptWords, allowedWords;
  for (RankedAlternative& r : ranked) {
    const std::string words = WordsText(grid, r.alternative);
    bool isAllowed = false;
    for (std::size_t a = 0; a < allows.size(); ++a)
      if (Allows(normal[a], words)) isAllowed = used[a] = true;
    (isAllowed ? allowed : kept).push_back(std::move(r));
    (isAllowed ? allowedWords : keptWords).push_back(words);
  }
  listing.ranked = std::move(kept);
  listing.words = std::move(keptWords);
  listing.allowed.assign(listing.ranked.size(), false);
  for (std::size_t i = 0; i < allowed.size(); ++i) {
    listing.ranked.push_back(std::move(allowed[i]));
    listing.words.push_back(allowedWords[i]);
    listing.allowed.push_back(true);
  }
  for (std::size_t a = 0; a < allows.size(); ++a)
    if (!used[a]) listing.stale.push_back(a);
  return listing;
}

// The verdict from the worst change that is not allowed; the undecided
// outcome is the caller's.
GridVerdict VerdictOf(const Listing& listing) {
  if (listing.Count(ReadingKind::kAmbiguous)) return GridVerdict::kAmbiguous;
  if (listing.Count(ReadingKind::kWeak)) return GridVerdict::kWeak;
  return GridVerdict::kUniqueGivenPhrase;
}

std::string CountsText(const Listing& listing) {
  std::string text;
  for (ReadingKind kind : {ReadingKind::kAmbiguous, ReadingKind::kWeak, ReadingKind::kExposed}) {
    const std::size_t n = listing.Count(kind);
    if (n) text += (text.empty() ? "" : ", ") + std::to_string(n) + " " + KindName(kind);
  }
  if (listing.Allowed()) text += (text.empty() ? "" : ", ") + std::to_string(listing.Allowed()) + " allowed";
  return text;
}

const char* VerdictName(GridVerdict verdict) {
  switch (verdict) {
    case GridVerdict::kAmbiguous: return "ambiguous";
    case GridVerdict::kWeak: return "weak";
    case GridVerdict::kUniqueGivenPhrase: return "unique given the hidden phrase";
    case GridVerdict::kUndecided: return "undecided";
    case GridVerdict::kUnique: return "unique";
    case GridVerdict::kNotChecked: return "not checked";
  }
  return "";
}

// The lines of text in at most 79 columns, each indented, broken only after
// the separators between its items.
void Wrapped(std::ostream& out, const std::string& indent, const std::string& text, const std::string& separator) {
  constexpr std::size_t kWidth = 79;
  std::string line = indent;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find(separator, at);
    end = end == std::string::npos ? text.size() : end + separator.size() - 1;
    const std::string item = text.substr(at, end - at);
    if (line.size() > indent.size() && line.size() + 1 + item.size() > kWidth) {
      out << line << "\n";
      line = indent;
    }
    line += (line.size() > indent.size() ? " " : "") + item;
    at = end;
    while (at < text.size() && text[at] == ' ') ++at;
  }
  out << line << "\n";
}

// The first changes of every acrostic shown as the grid reads with them.
constexpr std::size_t kShownAsReadings = 5;

class ListingReport {
 public:
  ListingReport(const ReadingGrid& grid, const ReportOptions& options, std::ostream& out)
      : grid_(grid), options_(options), out_(out) {}

  // `groups`: the whole graph's groups, for their labels; empty for readings
  // of a search given up.
  void Write(const Listing& listing, const std::vector<AlternativeGroup>& groups) {
    const bool labels = groups.size() > 1;
    std::size_t shown = 0, hidden = 0;
    std::map<std::string, std::size_t> leftOut;  // kind name -> count
    for (std::size_t i = 0; i < listing.ranked.size(); ++i) {
      const RankedAlternative& r = listing.ranked[i];
      const std::string kind = listing.allowed[i] ? "allowed" : KindName(r.kind);
      if (options_.hidePunctuation && r.alternative.punctuationOnly) {
        ++hidden;
        continue;
      }
      if (shown == static_cast<std::size_t>(options_.limit)) {
        ++leftOut[kind];
        continue;
      }
      ++shown;
      const std::string label = "  " + std::to_string(shown) + ". ";
      std::string head = kind;
      if (listing.allowed[i]) head += std::string(" (") + KindName(r.kind) + ")";
      if (labels && !r.groups.empty()) head += ", " + GroupsText(r.groups);
      if (!r.toldApart) head += " (one of its first readings)";
      out_ << label << head << ": " << listing.words[i] << (r.alternative.punctuationOnly ? "  (punctuation only)" : "")
           << "\n";
      const std::string under(label.size(), ' ');
      if (shown <= kShownAsReadings)
        Wrapped(out_, under, "reads " + ReadingText(compose::WithAlternative(grid_, r.alternative), grid_.quotation),
                " ");
      Wrapped(out_, under, SquaresText(r.alternative), "; ");
      if (r.kind == ReadingKind::kExposed) {
        Wrapped(out_, under, LeftoverText(grid_, r.alternative), ", ");
      } else {
        if (r.kind == ReadingKind::kWeak) out_ << under << "rare word: " << r.rarestWord << "\n";
        Wrapped(out_, under, TradeText(r.alternative), " ");
        out_ << under << "the hidden phrase plays no part: only rewording removes it\n";
      }
    }
    if (!leftOut.empty()) {
      std::string text;
      for (const char* kind : {"ambiguous", "weak", "exposed by the phrase", "allowed"})
        if (leftOut.count(kind)) text += (text.empty() ? "" : ", ") + std::to_string(leftOut[kind]) + " " + kind;
      out_ << "  (left out by --limit: " << text << ")\n";
    }
    if (hidden > 0)
      out_ << "  (" << Plural(hidden, "change that only moves", "changes that only move") << " punctuation not shown)\n";
  }

 private:
  static std::string GroupsText(const std::vector<int>& groups) {
    if (groups.size() == 1) return "group " + std::to_string(groups[0] + 1);
    std::string text = "groups ";
    for (std::size_t i = 0; i < groups.size(); ++i)
      text += (i == 0 ? "" : i + 1 == groups.size() ? " and " : ", ") + std::to_string(groups[i] + 1);
    return text + " together";
  }

  const ReadingGrid& grid_;
  const ReportOptions& options_;
  std::ostream& out_;
};

std::uint64_t Ways(const AlternativeGroup& group) {
  return group.readings == kManyReadings ? kManyReadings : group.readings + 1;
}

// How the readings are made of the groups of changes: their number, how the
// groups combine and what each group of several changes holds.
void WriteGroups(const ReadingAlternatives& alternatives, std::ostream& out) {
  const std::vector<AlternativeGroup>& groups = alternatives.groups;
  std::string text = alternatives.otherReadings == kManyReadings
                         ? std::string("more other readings than can be counted")
                         : Plural(alternatives.otherReadings, "other reading", "other readings");
  if (groups.size() > 1) {
    text += " of " + std::to_string(groups.size()) + " groups of changes that combine freely (";
    std::uint64_t product = 1;
    for (std::size_t g = 0; g < groups.size(); ++g) {
      text += (g ? " x " : "") + std::to_string(Ways(groups[g]));
      product = Ways(groups[g]) != 0 && product > kManyReadings / Ways(groups[g]) ? kManyReadings
                                                                                  : product * Ways(groups[g]);
    }
    if (product != kManyReadings) text += " = " + std::to_string(product);
    text += " ways with the quotation's)";
  }
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const AlternativeGroup& group = groups[g];
    const std::size_t k = group.alternatives.size();
    const bool one = groups.size() == 1;
    const std::string name = one ? "they" : "group " + std::to_string(g + 1);
    if (!group.toldApart)
      text += "; " + name + (one ? " are " : " holds ") + Plural(group.readings, "reading", "readings") +
              ", too many to tell apart, of which the first " + std::to_string(k) + " are listed";
    else if (k > 1 && group.readings == k)
      text += "; " + name + (one ? " are one of " : " takes one of its ") + std::to_string(k) + " changes";
    else if (k > 1)
      text += "; " + name + (one ? " are made of " : " makes " + std::to_string(group.readings) + " readings of its ") +
              std::to_string(k) + " changes, not all of which go together";
  }
  Wrapped(out, "  ", text, " ");
}

// Why a search stopped short of its end when its own time limit was not it.
std::string WhyStopped(const GridCheck& check, const ReportOptions& options) {
  if (check.outcome == GridOutcome::kCutShort)
    return "the run's time limit of " + SecondsText(options.runTimeLimit) + " s was up";
  return check.search.outOfRoom ? "the search ran out of room" : "";
}

void WriteStale(const Listing& listing, const std::vector<AllowedReading>& allows, std::ostream& out) {
  for (std::size_t a : listing.stale)
    out << "  allow: " << allows[a].reading << " (line " << allows[a].line
        << ") matches no other reading; remove it\n";
}

const compose::WordTrie& TrieOf(const ReportOptions& options) {
  static const compose::WordTrie empty;
  return options.trie ? *options.trie : empty;
}

// A search that gave up after finding other readings: those it found, whole.
GridVerdict WritePartial(const ReadingGrid& grid, const GridCheck& check, const ReportOptions& options,
                         const std::vector<AllowedReading>& allows, std::ostream& out) {
  constexpr std::size_t kMaxLooked = 1000;
  const std::vector<std::vector<std::string>> paths = compose::GraphReadings(check.search.graph, grid, kMaxLooked + 1);
  std::vector<RankedAlternative> ranked;
  for (const auto& p : paths)
    if (p != grid.quotation && ranked.size() < kMaxLooked)
      ranked.push_back(compose::Classify(grid, compose::AlternativeOfReading(grid, p), TrieOf(options),
                                         options.commonGrade));
  compose::SortWorstFirst(ranked);
  const Listing listing = ListingOf(grid, std::move(ranked), allows);
  const std::uint64_t all = compose::PathsToEnd(check.search.graph)[0][0];
  const std::vector<int32_t> quotation = compose::QuotationPath(check.search.graph, grid);
  const std::uint64_t found = all - (quotation.back() == 0 ? 1 : 0);
  const std::string stopped = WhyStopped(check, options);
  GridVerdict verdict = VerdictOf(listing);
  if (verdict == GridVerdict::kUniqueGivenPhrase) verdict = GridVerdict::kUndecided;
  out << "  " << VerdictName(verdict) << ": " << CountsText(listing) << " among "
      << (found > listing.ranked.size() ? "the first " + std::to_string(listing.ranked.size()) + " of " : "")
      << Plural(found, "other reading", "other readings") << " found before "
      << (stopped.empty() ? "the search gave up after " + SecondsText(options.timeLimit) + " s" : stopped) << "\n";
  ListingReport(grid, options, out).Write(listing, {});
  WriteStale(listing, allows, out);
  return verdict;
}

}  // namespace

GridVerdict ReportGrid(const ReadingGrid& grid, const GridCheck& check, const ReportOptions& options,
                       std::ostream& out, const std::vector<AllowedReading>& allowed) {
  if (check.outcome == GridOutcome::kNotStarted) {
    out << "  not searched: the run's time limit of " << SecondsText(options.runTimeLimit) << " s was up\n";
    return GridVerdict::kUndecided;
  }
  switch (check.search.verdict) {
    case ReadingVerdict::kUnique:
      out << "  unique\n";
      WriteStale(ListingOf(grid, {}, allowed), allowed, out);
      return GridVerdict::kUnique;
    case ReadingVerdict::kUndecided: {
      const std::string stopped = WhyStopped(check, options);
      if (stopped.empty())
        out << "  undecided after " << SecondsText(options.timeLimit) << " s\n";
      else
        out << "  undecided: " << stopped << "\n";
      return GridVerdict::kUndecided;
    }
    case ReadingVerdict::kNoReading:
      out << "  not checked: the quotation itself does not read with these pools\n";
      return GridVerdict::kNotChecked;
    case ReadingVerdict::kNotUnique:
      break;
  }
  if (!check.search.complete) return WritePartial(grid, check, options, allowed, out);
  const Listing listing = ListingOf(
      grid,
      compose::RankAlternatives(grid, check.alternatives, check.sameLeftovers, TrieOf(options), options.commonGrade),
      allowed);
  const GridVerdict verdict = VerdictOf(listing);
  out << "  " << VerdictName(verdict) << ": " << CountsText(listing) << "\n";
  WriteGroups(check.alternatives, out);
  ListingReport(grid, options, out).Write(listing, check.alternatives.groups);
  WriteStale(listing, allowed, out);
  return verdict;
}

}  // namespace oq::make
