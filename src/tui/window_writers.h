// Writers relative to the standard text window that clip to it, and the
// titled frames built on them. Attributes are finished attribute bytes
// (0x30 black on cyan, 0x1E yellow on blue, 0x70 black on light grey).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace oq::tui {

// Top-left, top run, top-right, left side, right side, bottom-left, bottom
// run, bottom-right.
using FrameSet = std::array<uint8_t, 8>;
extern const FrameSet SingleFrame;
extern const FrameSet DoubleFrame;

// Column and row inside the standard text window; a start outside it writes
// nothing, and a run is cut at the window's right edge. Rows never wrap.
void WriteInWindow(int column, int row, const std::string& text, uint8_t attr);
void RepeatInWindow(int column, int row, int count, uint8_t ch, uint8_t attr);

// A frame with the title (cut to x2 - x1 characters) centred in its top line.
void TitledFrame(int x1, int y1, int x2, int y2, const std::string& title, uint8_t attr,
                 const FrameSet& frame);
// TitledFrame, then the inside becomes the standard text window, in the inside
// attribute, cleared. The caller sets the window back to the whole screen.
void FramedWindow(int x1, int y1, int x2, int y2, const std::string& title, uint8_t insideAttr,
                  uint8_t frameAttr, const FrameSet& frame);

}  // namespace oq::tui
