// Lays the author's quotation out into the three or four grid rows of an
// acrostic: cut at word breaks into lines of nearly equal length, padded to
// one width by the first alignment pattern that leaves no column empty.
// The grid cells and pools are then built from the lines (column_pools.h);
// the entry screens show the refusal messages (entry_rules.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "puzzle/work_record.h"

namespace oq::compose {

// Result codes of LayoutQuotation; they double as entry-message codes.
constexpr int kLayoutDone = 0;
constexpr int kLayoutTooShort = 1;       // 30 characters or fewer
constexpr int kLayoutTooManySpaces = 2;  // more than 30 blank squares
constexpr int kLayoutWillNotLineUp = 3;  // no usable split, or wider than 30

constexpr int kMaxGridColumns = 30;
constexpr int kMaxBlankSquares = 30;
// Up to 72 characters go into three lines, longer quotations into four.
constexpr int kMaxThreeLineLength = 72;

using ThreeLines = std::array<std::string, 3>;
using FourLines = std::array<std::string, 4>;

// The quotation the layout works on, from the two lines as typed: a blank
// line counts as empty, the lines are joined with one space, trailing spaces
// dropped and runs of spaces reduced to one. A leading space survives (as one)
// and counts as a character.
std::string CleanQuotation(const std::string& line1, const std::string& line2);

// Trims (and empties, when blank) both quotation lines of `work` and stores
// them back; on code 0 leaves the laid-out lines, `columns` and `rows` in
// `work`. Codes 1 and 3 leave the layout fields as they were; code 2 leaves
// the refused layout stored, so BlankCount keeps giving its count.
int LayoutQuotation(puzzle::WorkRecord& work);
int LayoutQuotation();  // on the creator's WorkRecord buffer

// Number of spaces among the first `columns` characters of layout lines 1 to
// `rows`: the blank squares of the grid.
int16_t BlankCount(const puzzle::WorkRecord& work);
int16_t BlankCount();

// Position (from 1) of the last space at or before `target`; 0 when there is
// none.
int LastBreakAtOrBefore(const std::string& text, int target);

// The split lines, before padding; nothing when the remainder after the
// first break(s) is too short to make the remaining lines. The space at each
// break belongs to no line, except that the third of four lines keeps the
// space after its last word.
std::optional<ThreeLines> SplitThreeLines(const std::string& quotation);
std::optional<FourLines> SplitFourLines(const std::string& quotation);

// Pad the lines in place to the width of the longest and return that width.
// Never refuse: when no pattern fills every column, the last one is taken.
int AlignThreeLines(ThreeLines& lines);
int AlignFourLines(FourLines& lines);

}  // namespace oq::compose
