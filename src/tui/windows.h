// Boxed windows that stack over the screen and put back what they covered,
// the popup message and rectangle filling.
#pragma once

#include <cstdint>
#include <string>

namespace oq::tui {

constexpr int kMaxWindows = 10;

// The screen's row count, recorded by InitWindows for the menu layout.
int ScreenRowCount();
void InitWindows();

// Saves the covered cells (and, for styles 5-9, the shadow's), the cursor's
// position and shape, then draws FilledBox in fg on bg. Styles 0-4 are
// DrawBox styles; 5-9 are style - 5 with a shadow of 219 in dark grey on
// black when x1 > 1 (with x1 = 1 the box alone). An open beyond kMaxWindows
// draws and saves nothing, and the CloseWindow paired with it does nothing.
void OpenWindow(int x1, int y1, int x2, int y2, int fg, int bg, int style);
// Puts back the last window's cells exactly, then its cursor's position and
// scan lines; nothing when no window is open.
void CloseWindow();
int OpenWindowCount();

// A window (x, y)-(x + length + 1, y + 2) with the text, closed after a key.
void PopupMessage(int x, int y, int fg, int bg, int style, const std::string& text);

// Every cell of the rectangle becomes ch in fg on bg.
void FillArea(int x1, int y1, int x2, int y2, int fg, int bg, uint8_t ch);

}  // namespace oq::tui
