// Direct writers: coloured text, character runs, cleared rectangles and box
// frames written straight into the text screen's cells, without the standard
// text output and without moving the cursor. Columns and rows count from 1.
// The window-relative writers that clip to the text window are in
// window_writers.h.
#pragma once

#include <cstdint>
#include <string>

namespace oq::tui {

// bg * 16 | fg, kept to 8 bits: a background of 8 or more sets the blink bit,
// a foreground above 15 runs into the background bits. Nothing is checked.
uint8_t ColorAttr(int fg, int bg);

// Texts are byte strings of CP437 characters. A run that passes column 80
// continues on the next row; nothing is written past the last cell.
void PutCells(int column, int row, uint8_t attr, const std::string& text);
void PutChars(int column, int row, const std::string& text);
void PutAttrs(int column, int row, uint8_t attr, int count);
void ShowTextAt(int column, int row, int fg, int bg, const std::string& text);
void WriteCentered(int left, int right, int row, int fg, int bg, const std::string& text);
// count copies of ch; 0 gives "", above 80 gives one character.
std::string CharRun(int count, uint8_t ch);
void ClearArea(int x1, int y1, int x2, int y2, int fg, int bg);
void RecolorArea(int x1, int y1, int x2, int y2, int fg, int bg);
// Styles: the named frames below, or any other value: that character all round.
constexpr int kSpaceFrameStyle = 0;
constexpr int kSingleFrameStyle = 1;
constexpr int kDoubleFrameStyle = 2;
constexpr int kSingleAcrossDoubleDownStyle = 3;  // single horizontal, double vertical
constexpr int kDoubleAcrossSingleDownStyle = 4;  // double horizontal, single vertical
void DrawBox(int x1, int y1, int x2, int y2, int fg, int bg, int style);
void FilledBox(int x1, int y1, int x2, int y2, int fg, int bg, int style);

}  // namespace oq::tui
