// The one-line field editor of every creator input: overwrite and insert
// modes, a restricted set of characters, a letters-left counter shown above
// the field, and a lock that leaves only typing, Backspace and End. The text
// helpers it shares with its callers, its character class among them, are in
// text/text_helpers.h, the cursor shapes in cursor.h.
#pragma once

#include <cstdint>
#include <string>

namespace oq::tui {

// The counter value that stands for "no real limit" (a caller passes -1).
constexpr int16_t kLettersUnlimited = 500;

// Edits text in place at screen column `column` (position 1), row `row`, in
// the standard text output's colours. The field's width is the text's length
// on entry and is kept (callers pad with spaces first); Esc empties the text.
// key: on entry 196 (F10) makes EditLine return at once without drawing;
// EditLine writes only 27 (Esc) or 196 (F10) into it, so Enter, Up, Down,
// PgUp and PgDn leave it as the caller set it.
// lettersLeft: -1 becomes 500; falls by one for each non-space typed, rises by
// one for each non-space deleted; at 0 or less nothing can be typed. While it
// is below 30 it is shown on the row above the field.
// locked: Left, Right, Home, Ins and Del do nothing, and a character typed on
// the field's last cell while that cell holds one is refused, so a locked
// field's counter always equals its start less the letters in the field.
void EditLine(std::string& text, int column, int row, uint8_t& key, int16_t& lettersLeft,
              bool locked);

// "Letters left = " and n right-aligned in two places, yellow on blue, over 23
// cleared cells from (column, row).
void ShowLettersLeft(int column, int row, int n);

}  // namespace oq::tui
