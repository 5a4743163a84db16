// Paging and drawing of the list chooser. Page steps are 11 entries whatever
// the page height, and nothing wraps around.
#include "tui/list_chooser.h"

#include <algorithm>

#include "platform/text_output.h"
#include "tui/cursor.h"
#include "tui/keyboard.h"
#include "tui/window_writers.h"

namespace oq::tui {

using platform::Crt;

namespace {

constexpr int kPageRows = 11;
constexpr int kPageStep = 11;
constexpr uint8_t kHelpAttr = 0x30;
constexpr uint8_t kHelpFrameAttr = 0x1E;
constexpr uint8_t kListAttr = 0x70;
constexpr uint8_t kListFrameAttr = 0x30;
constexpr uint8_t kHighlightAttr = 0x4E;

struct Paging {
  int count, page;
  int top = 1, current = 1;

  void Down() {
    if (current - top + 1 < page) {
      ++current;
    } else if (current < count) {
      ++current;
      ++top;
    }
  }
  void Up() {
    if (current > 1) --current;
    if (current < top) top = current;
  }
  void Home() { top = current = 1; }
  void End() {
    current = count;
    top = count - page + 1;
  }
  void PageDown() {
    if (current + kPageStep > count) {
      End();
    } else {
      top = current + 1;
      current += kPageStep;
    }
  }
  void PageUp() {
    if (current - kPageStep < 1) {
      Home();
    } else {
      top = current - kPageStep;
      current -= kPageStep;
    }
  }
};

void DrawHelpBox() {
  FramedWindow(2, 22, 79, 25, "", kHelpAttr, kHelpFrameAttr, SingleFrame);
  Crt().SetWindow(1, 1, 80, 25);
  WriteInWindow(13, 23, " Use Arrow keys, End, Home, PgUp or PgDn keys to move. ", kHelpAttr);
  WriteInWindow(13, 24, " Use ENTER key to select or ESC to exit without choosing. ", kHelpAttr);
}

}  // namespace

uint8_t ChooseFromList(std::vector<ListEntry>& entries, const std::string& title, int width,
                       int count) {
  count = std::clamp(count, 0, std::min(255, static_cast<int>(entries.size())));
  // Wider boxes would start left of column 1.
  width = std::clamp(width, 0, 77);
  for (int n = 1; n <= count; ++n) entries[n - 1].marked = 0;

  DrawHelpBox();

  Paging p{count, std::min(count, kPageRows)};
  int left = 39 - width / 2;
  int right = left + width + 2;
  // An empty list still gets one (blank) row: a box without an inside would
  // leave the standard text window on the whole screen and clear it.
  int boxRows = std::max(p.page, 1);
  FramedWindow(left, 5, right, boxRows + 6, title, kListAttr, kListFrameAttr, DoubleFrame);

  auto drawPage = [&] {
    Crt().SetAttr(kListAttr);
    Crt().ClrScr();
    SetCursorShape('O');
    if (count > 0) entries[p.current - 1].marked = 1;
    for (int i = 1; i <= p.page && p.top + i - 1 <= count; ++i) {
      const ListEntry& e = entries[p.top + i - 2];
      WriteInWindow(2, i, e.text.substr(0, ListEntry::kCapacity),
                    e.marked ? kHighlightAttr : kListAttr);
    }
    if (count > 0) entries[p.current - 1].marked = 0;
  };
  // The entry shown on the list box's inside row that holds (column, row).
  auto entryAt = [&](int column, int row) {
    int entry = p.top + row - 6;
    bool inside = column > left && column < right && row >= 6 && row < 6 + p.page;
    return inside && entry <= count ? entry : 0;
  };

  int result = 0;
  for (bool done = false; !done;) {
    drawPage();
    uint8_t key = GetKey();
    // A click on an entry highlights it, and the button then chooses it.
    if (key == kMouseLeftButton) {
      if (int entry = PointedTarget(entryAt)) {
        p.current = entry;
        drawPage();
      }
    }
    switch (key) {
      case kKeyDown:
      case kMouseDown:
        p.Down();
        break;
      case kKeyUp:
      case kMouseUp:
        p.Up();
        break;
      case kKeyHome:
        p.Home();
        break;
      case kKeyEnd:
        if (count > 0) p.End();
        break;
      case kKeyPgDn:
        if (count > 0) p.PageDown();
        break;
      case kKeyPgUp:
        p.PageUp();
        break;
      case kKeyEnter:
      case kMouseLeftButton:
        result = count > 0 ? p.current : 0;
        done = true;
        break;
      case kKeyEsc:
      case kMouseRightButton:
        done = true;
        break;
      default:
        break;
    }
  }

  Crt().SetWindow(1, 1, 80, 25);
  SetCursorShape('N');
  return static_cast<uint8_t>(result);
}

}  // namespace oq::tui
