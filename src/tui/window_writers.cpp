// Window-relative writers over the standard text window.
#include "tui/window_writers.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/text_output.h"

namespace oq::tui {

const FrameSet SingleFrame = {218, 196, 191, 179, 179, 192, 196, 217};
const FrameSet DoubleFrame = {201, 205, 187, 186, 186, 200, 205, 188};

void WriteInWindow(int column, int row, const std::string& text, uint8_t attr) {
  const auto& w = platform::Crt().Window();
  int c = w.x1 + column - 1;
  int r = w.y1 + row - 1;
  if (c < w.x1 || c > w.x2 || r < w.y1 || r > w.y2 || text.empty()) return;
  int count = std::min(static_cast<int>(text.size()), w.x2 - c + 1);
  auto& screen = platform::TheConsole().Screen();
  for (int i = 0; i < count; ++i) screen.Put(c + i, r, static_cast<uint8_t>(text[i]), attr);
}

void RepeatInWindow(int column, int row, int count, uint8_t ch, uint8_t attr) {
  if (count <= 0) return;
  WriteInWindow(column, row, std::string(static_cast<std::size_t>(count), static_cast<char>(ch)), attr);
}

void TitledFrame(int x1, int y1, int x2, int y2, const std::string& title, uint8_t attr,
                 const FrameSet& frame) {
  RepeatInWindow(x1, y1, 1, frame[0], attr);
  RepeatInWindow(x1 + 1, y1, x2 - x1 - 1, frame[1], attr);
  RepeatInWindow(x2, y1, 1, frame[2], attr);
  std::string t = title;
  if (static_cast<int>(t.size()) > x2 - x1) t.resize(static_cast<std::size_t>(std::max(0, x2 - x1)));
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
  TitledFrame(x1, y1, x2, y2, title, frameAttr, frame);
  auto& crt = platform::Crt();
  crt.SetWindow(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
  crt.SetAttr(insideAttr);
  crt.ClrScr();
}

}  // namespace oq::tui
