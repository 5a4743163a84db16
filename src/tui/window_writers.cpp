// Window-relative writers over the standard text window.
#include "tui/window_writers.h"

#include <algorithm>
#include <cstddef>

#include "platform/console.h"
#include "platform/text_output.h"

namespace oq::tui {

const FrameSet SingleFrame = {218, 196, 191, 179, 179, 192, 196, 217};
const FrameSet DoubleFrame = {201, 205, 187, 186, 186, 200, 205, 188};

namespace {

// The screen cell where a run starts and how much of it fits, or a length of
// 0 when the start lies outside the window.
struct Clipped {
  int column, row, length;
};

// Turns a window position into a screen position and shortens the run to the room left. In a
// window spanning screen columns 10 to 20, column 5 is screen column 14, so a count of 10 becomes
// min(10, 20 - 14 + 1) = 7. A run that starts left of the window is dropped whole, not shown from
// the edge on.
Clipped ClipToWindow(int column, int row, int count) {
  const auto& w = platform::Crt().Window();
  int c = w.x1 + column - 1;
  int r = w.y1 + row - 1;
  if (c < w.x1 || c > w.x2 || r < w.y1 || r > w.y2 || count <= 0) return Clipped{c, r, 0};
  return Clipped{c, r, std::min(count, w.x2 - c + 1)};
}

}  // namespace

void WriteInWindow(int column, int row, const std::string& text, uint8_t attr) {
  // The size is limited before the cast, so a very long text cannot turn into a negative count.
  Clipped run = ClipToWindow(column, row, static_cast<int>(std::min<std::size_t>(text.size(), platform::kScreenColumns)));
  auto& screen = platform::TheConsole().Screen();
  for (int i = 0; i < run.length; ++i)
    screen.Put(run.column + i, run.row, static_cast<uint8_t>(text[static_cast<std::size_t>(i)]), attr);
}

// A count of zero or less writes nothing, which TitledFrame relies on when its corners leave no
// room for a run.
void RepeatInWindow(int column, int row, int count, uint8_t ch, uint8_t attr) {
  Clipped run = ClipToWindow(column, row, count);
  auto& screen = platform::TheConsole().Screen();
  for (int i = 0; i < run.length; ++i) screen.Put(run.column + i, run.row, ch, attr);
}

void TitledFrame(int x1, int y1, int x2, int y2, const std::string& title, uint8_t attr,
                 const FrameSet& frame) {
  RepeatInWindow(x1, y1, 1, frame[0], attr);
  RepeatInWindow(x1 + 1, y1, x2 - x1 - 1, frame[1], attr);
  RepeatInWindow(x2, y1, 1, frame[2], attr);
  std::string t = title;
  // If x2 lies left of x1 even an empty title gets here; the max keeps the negative difference
  // from becoming a huge size in the cast.
  if (static_cast<int>(t.size()) > x2 - x1) t.resize(static_cast<std::size_t>(std::max(0, x2 - x1)));
  // Written after the top run because it replaces part of it. With x1 = 1, x2 = 20 and 5
  // characters the title starts at 2 + (19 - 5) / 2 = 9.
  if (!t.empty())
    WriteInWindow(x1 + 1 + (x2 - x1 - static_cast<int>(t.size())) / 2, y1, t, attr);
  for (int r = y1 + 1; r <= y2 - 1; ++r) {
    RepeatInWindow(x1, r, 1, frame[3], attr);
    RepeatInWindow(x2, r, 1, frame[4], attr);
  }
  RepeatInWindow(x1, y2, 1, frame[5], attr);
  RepeatInWindow(x1 + 1, y2, x2 - x1 - 1, frame[6], attr);
  RepeatInWindow(x2, y2, 1, frame[7], attr);
}

void FramedWindow(int x1, int y1, int x2, int y2, const std::string& title, uint8_t insideAttr,
                  uint8_t frameAttr, const FrameSet& frame) {
  // The frame has to come first: its coordinates count from the corner of the window still in
  // force and are clipped to it. Once the inside is the window, the border lies outside and could
  // not be drawn.
  TitledFrame(x1, y1, x2, y2, title, frameAttr, frame);
  auto& crt = platform::Crt();
  crt.SetWindow(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
  // Set before ClrScr so that the clearing already uses the inside attribute.
  crt.SetAttr(insideAttr);
  crt.ClrScr();
}

}  // namespace oq::tui
