// The layout search: at most five split targets, then a fixed table of
// alignment trials. Everything works on std::string copies and only the
// accepted result is written back into the fixed-capacity record fields, so a
// quotation of any length can be tried without touching the record.
#include "compose/quotation_layout.h"

#include <algorithm>
#include <cstddef>

#include "puzzle/work_file.h"
#include "text/text_helpers.h"

namespace oq::compose {

namespace {

enum class Align { kLeft, kRight, kCentre };

std::string Pad(const std::string& line, int width, Align how) {
  switch (how) {
    case Align::kLeft: return text::PadRight(line, width, ' ');
    case Align::kRight: return text::PadLeft(line, width, ' ');
    case Align::kCentre: return text::PadCenter(line, width, ' ');
  }
  return line;
}

// Characters before position `pos` (from 1) and after it.
std::string Before(const std::string& s, int pos) {
  // The character at `pos` is the break itself and goes to neither side: "AB CD" with 3 gives "AB"
  // here and "CD" from After. Position 0 (no break) and 1 (a leading space) both give an empty
  // line.
  return pos <= 1 ? std::string() : s.substr(0, static_cast<std::size_t>(pos - 1));
}
std::string After(const std::string& s, int pos) {
  // With no break the whole text is the remainder. The min keeps substr from throwing when `pos`
  // lies past the end.
  return pos <= 0 ? s : s.substr(std::min(s.size(), static_cast<std::size_t>(pos)));
}

template <std::size_t N>
int Spread(const std::array<std::string, N>& lines) {
  auto [lo, hi] = std::minmax_element(lines.begin(), lines.end(),
                                      [](const std::string& a, const std::string& b) {
                                        return a.size() < b.size();
                                      });
  return static_cast<int>(hi->size() - lo->size());
}

// A column fails when every line has a space there, whether from a gap between words or from
// padding.
template <std::size_t N>
bool EveryColumnFilled(const std::array<std::string, N>& lines, int width) {
  for (int k = 0; k < width; ++k) {
    bool filled = false;
    for (const auto& line : lines)
      if (static_cast<std::size_t>(k) < line.size() && line[static_cast<std::size_t>(k)] != ' ')
        filled = true;
    if (!filled) return false;
  }
  return true;
}

template <std::size_t N, std::size_t Trials>
int AlignLines(std::array<std::string, N>& lines,
               const std::array<std::array<Align, N>, Trials>& trials) {
  std::size_t width = 0;
  for (const auto& line : lines) width = std::max(width, line.size());
  const int w = static_cast<int>(width);
  std::array<std::string, N> padded;
  for (const auto& trial : trials) {
    // Each trial pads the untouched `lines`, not the result of the trial before, so the patterns
    // do not build on one another.
    for (std::size_t i = 0; i < N; ++i) padded[i] = Pad(lines[i], w, trial[i]);
    if (EveryColumnFilled(padded, w)) break;
  }
  // Either the first trial that passed or, failing all, the last one.
  lines = padded;
  return w;
}

constexpr Align L = Align::kLeft;
constexpr Align R = Align::kRight;
constexpr Align C = Align::kCentre;

constexpr std::array<std::array<Align, 3>, 4> kThreeLineTrials = {{
    {L, R, C},
    {L, C, R},
    {R, C, L},
    {C, L, R},
}};

constexpr std::array<std::array<Align, 4>, 3> kFourLineTrials = {{
    {L, C, C, R},
    {C, R, L, C},
    {L, R, L, R},
}};

// A layout line's character k (from 1), read as the record holds it; the
// capacity bounds the read whatever `columns` claims.
bool IsLayoutSpace(const puzzle::FixedText<puzzle::format::kLayoutLineLength>& line, int k) {
  return k >= 1 && k <= puzzle::format::kLayoutLineLength && line.bytes[static_cast<std::size_t>(k - 1)] == ' ';
}

}  // namespace

std::string CleanQuotation(const std::string& line1, const std::string& line2) {
  std::string first = text::TrimRight(line1, ' ');
  std::string second = text::TrimRight(line2, ' ');
  // An empty first line must not add the joining space, which would survive as a leading
  // character. An empty second line does leave one at the end, and the next trim removes it.
  std::string joined = first.empty() ? second : first + " " + second;
  return text::CollapseRuns(text::TrimRight(joined, ' '), ' ');
}

// In "TO BE OR NOT" the spaces stand at 3, 6 and 9, so target 7 gives 6 and target 9 gives 9.
int LastBreakAtOrBefore(const std::string& text, int target) {
  int last = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ' ') continue;
    int pos = static_cast<int>(i) + 1;
    if (pos > target) break;
    last = pos;
  }
  return last;
}

std::optional<ThreeLines> SplitThreeLines(const std::string& quotation) {
  const int length = static_cast<int>(quotation.size());
  const int first = length / 3;
  ThreeLines lines;
  // The target is the position by which a line must break. A quotation of 60 characters tries 20,
  // 21, 22, 23 and 24, moving on only while the lines stay too uneven.
  for (int target = first;; ++target) {
    int a1 = LastBreakAtOrBefore(quotation, target);
    lines[0] = Before(quotation, a1);
    std::string rest = After(quotation, a1);
    // What is left must hold a second line of about `target` characters and at least half of a
    // third: at target 20 it needs 30. Falling short ends the whole search, not just this target.
    if (static_cast<int>(rest.size()) - target < target / 2) return std::nullopt;
    int a2 = LastBreakAtOrBefore(rest, target);
    lines[1] = Before(rest, a2);
    lines[2] = After(rest, a2);
    // A spread of 6 or less is accepted at once. At the last target the lines are returned however
    // uneven they are, which is why the caller still checks the width.
    if (Spread(lines) <= 6 || target + 1 > first + 4) return lines;
  }
}

std::optional<FourLines> SplitFourLines(const std::string& quotation) {
  const int length = static_cast<int>(quotation.size());
  // The search starts past a quarter, by the remainder and one more, and ends
  // at a quarter plus four whatever the start was.
  const int last = length / 4 + 4;
  FourLines lines;
  // The remainder decides how many targets are tried: length 80 runs from 21 to 24, while length
  // 83 starts and ends at 24. The exit test stands after the split, so one attempt is made in any
  // case.
  for (int target = length / 4 + length % 4 + 1;; ++target) {
    int a1 = LastBreakAtOrBefore(quotation, target);
    lines[0] = Before(quotation, a1);
    std::string rest1 = After(quotation, a1);
    int a2 = LastBreakAtOrBefore(rest1, target);
    lines[1] = Before(rest1, a2);
    std::string rest2 = After(rest1, a2);
    // The test of the three-line split, made after two breaks: at target 21 the rest must hold at
    // least 31 characters for lines three and four.
    if (static_cast<int>(rest2.size()) - target < target / 2) return std::nullopt;
    int a3 = LastBreakAtOrBefore(rest2, target);
    // Not Before, so the space at the break stays on this line. It counts in the spread and, when
    // this line is the longest, makes the grid one column wider.
    lines[2] = rest2.substr(0, static_cast<std::size_t>(a3));
    lines[3] = After(rest2, a3);
    if (Spread(lines) <= 6 || target + 1 > last) return lines;
  }
}

int AlignThreeLines(ThreeLines& lines) { return AlignLines(lines, kThreeLineTrials); }

int AlignFourLines(FourLines& lines) { return AlignLines(lines, kFourLineTrials); }

// Padding from the alignment counts along with the gaps between words. PhraseUsesUpBlanks compares
// this number with the letters of the hidden phrase.
int16_t BlankCount(const puzzle::WorkRecord& work) {
  const int rows = puzzle::UsedRows(work.acrostic);
  const int columns = puzzle::UsedColumns(work.acrostic);
  int16_t count = 0;
  for (int i = 0; i < rows; ++i)
    for (int k = 1; k <= columns; ++k)
      if (IsLayoutSpace(work.layoutLines[static_cast<std::size_t>(i)], k)) ++count;
  return count;
}

namespace {
template <std::size_t N>
void StoreLayout(puzzle::WorkRecord& work, const std::array<std::string, N>& lines, int width) {
  // Three lines leave the fourth layout line as it was, so readers must go by `rows`, as
  // BlankCount does.
  for (std::size_t i = 0; i < N; ++i) work.layoutLines[i].assign(lines[i]);
  work.acrostic.rows = static_cast<int16_t>(N);
  work.acrostic.columns = static_cast<int16_t>(width);
}
}  // namespace

int LayoutQuotation(puzzle::WorkRecord& work) {
  std::string line1 = work.quoteLine1.str();
  std::string line2 = work.quoteLine2.str();
  if (text::IsBlank(line1)) line1.clear();
  if (text::IsBlank(line2)) line2.clear();
  work.quoteLine1.assign(text::TrimRight(line1, ' '));
  work.quoteLine2.assign(text::TrimRight(line2, ' '));

  const std::string quotation = CleanQuotation(line1, line2);
  const int length = static_cast<int>(quotation.size());
  // Past this point there are at least 31 characters, so the split targets start at 10 or more.
  if (length <= 30) return kLayoutTooShort;

  if (length <= kMaxThreeLineLength) {
    auto lines = SplitThreeLines(quotation);
    if (!lines) return kLayoutWillNotLineUp;
    int width = AlignThreeLines(*lines);
    // Tested before StoreLayout, so that a refusal leaves the previous layout alone and a stored
    // line, at most 30 wide, fits its 38 characters.
    if (width > kMaxGridColumns) return kLayoutWillNotLineUp;
    StoreLayout(work, *lines, width);
  } else {
    auto lines = SplitFourLines(quotation);
    if (!lines) return kLayoutWillNotLineUp;
    int width = AlignFourLines(*lines);
    if (width > kMaxGridColumns) return kLayoutWillNotLineUp;
    StoreLayout(work, *lines, width);
  }
  // BlankCount reads the record, so the layout has to be stored before it can be judged. Exactly
  // 30 blanks pass; 31 are refused.
  return BlankCount(work) > kMaxBlankSquares ? kLayoutTooManySpaces : kLayoutDone;
}

int LayoutQuotation() { return LayoutQuotation(puzzle::WorkRecordBuffer()); }

int16_t BlankCount() { return BlankCount(puzzle::WorkRecordBuffer()); }

}  // namespace oq::compose
