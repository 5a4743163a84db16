// Menu layout, drawing and the key loop. The layout works on the caller's
// record by value, so normalising and cutting never reach the caller.
#include "tui/menu.h"

#include <algorithm>

#include "tui/cursor.h"
#include "tui/keyboard.h"
#include "tui/screen_writer.h"
#include "tui/windows.h"

namespace oq::tui {

namespace {

// Cutting counts bytes; text no longer than n comes back unchanged.
std::string Cut(const std::string& s, std::size_t n) { return s.size() > n ? s.substr(0, n) : s; }

// Extra columns the frame takes: the two sides, the bar's one, or the two
// sides plus the shadow.
bool IsFrame(int boxStyle) { return boxStyle >= kFramedBox && boxStyle < kBarBox; }
bool IsShadowedFrame(int boxStyle) { return boxStyle >= kShadowedFramedBox && boxStyle <= kLastBoxStyle; }

int FrameColumns(int boxStyle) {
  if (IsFrame(boxStyle)) return 2;
  if (boxStyle == kBarBox) return 1;
  if (IsShadowedFrame(boxStyle)) return 3;
  return 0;
}

// The comparison relies on the order of the style constants: every boxed style up to kBarBox takes
// two rows and those above it take three, the last for the shadow. The bar box's top line is not
// counted here but in the header height.
int FrameRows(int boxStyle) {
  if (boxStyle == kNoBox) return 0;
  return boxStyle <= kBarBox ? 2 : 3;
}

bool HasShadowRow(int boxStyle) { return boxStyle == kBarBox || IsShadowedFrame(boxStyle); }

// The item number i starts at 1. LayOutMenu must already have settled the style, since a letter
// label is right only up to item 26.
std::string Prefixed(int style, int count, int i, const std::string& text) {
  std::string prefix;
  switch (style) {
    case kNumberPrefix:
      prefix = std::to_string(i) + " ";
      break;
    case kLetterPrefix:
      prefix = std::string(1, static_cast<char>('A' + i - 1)) + " ";
      break;
    case kFunctionKeyPrefix:
      // With ten items the single-digit labels get a second space so that
      // every text starts in the same column as "F10 ".
      if (count == 10)
        prefix = i == 10 ? "F10 " : "F" + std::to_string(i) + "  ";
      else
        prefix = "F" + std::to_string(i) + " ";
      break;
    default:
      break;
  }
  // The label counts towards the capacity, so a text that only just fitted without it loses its
  // last characters.
  return Cut(prefix + text, kMenuTextCapacity);
}

}  // namespace

// Zero for boxLeft or boxTop is not a position: LayOutMenu centres the box in that direction.
void InitMenuRecord(MenuRecord& menu) {
  menu.title.clear();
  menu.subtitle.clear();
  // Clearing the first slot is enough, because with a count of 0 no slot is read; a caller must
  // fill each slot it counts.
  menu.items[0].clear();
  menu.itemCount = 0;
  menu.itemsPerRow = 1;
  menu.prefixStyle = kNumberPrefix;
  menu.boxLeft = 0;
  menu.boxTop = 0;
  menu.boxStyle = kBarBox;
  menu.margin = 5;
  menu.escEnds = 1;
  menu.keyHook = [](uint8_t&, int16_t, int16_t&) {};
  menu.highlightFg = kWhite;
  menu.highlightBg = kRed;
  menu.normalFg = kLightGrey;
  menu.normalBg = kBlue;
  menu.borderFg = kLightRed;
}

// Returns the first capital from A to Z, or 0 when there is none; such an item gets no coloured
// letter and no letter key selects it.
char HotLetter(const std::string& text) {
  for (char ch : text)
    if (ch >= 'A' && ch <= 'Z') return ch;
  return 0;
}

// Settles the numbers in an order that matters: labels first, because they widen the items, then
// item width and columns, then the box's width and height, and last the cell of each item. Nothing
// is drawn here, and the result may hold fewer items or columns than the record asked for.
MenuLayout LayOutMenu(const MenuRecord& menu, int screenRows) {
  MenuLayout L;
  // Only 30 items can be described; a larger or negative count is read as
  // what the slots can hold.
  int n = std::clamp<int>(menu.itemCount, 0, kMenuMaxItems);
  int p = std::max<int>(menu.itemsPerRow, 1);
  int style = menu.prefixStyle;
  // One digit key cannot name item 10, so a numbered menu of ten is labelled F1 to F10, and a
  // longer one by letters. Beyond 26 items the letters run out and all labels go, hot letters
  // included.
  if (n == 10 && style == kNumberPrefix) style = kFunctionKeyPrefix;
  if (n > 10 && (style == kNumberPrefix || style == kFunctionKeyPrefix)) style = kLetterPrefix;
  if (style > kHotLetterPrefix || n > 26) style = kNoPrefix;

  L.items.resize(static_cast<std::size_t>(n));
  int iw = 0;
  for (int i = 1; i <= n; ++i) {
    std::string text = Cut(menu.items[static_cast<std::size_t>(i - 1)], kMenuTextCapacity);
    L.items[static_cast<std::size_t>(i - 1)] = Prefixed(style, n, i, text);
    iw = std::max(iw, static_cast<int>(L.items[static_cast<std::size_t>(i - 1)].size()));
  }

  int boxStyle = menu.boxStyle <= kLastBoxStyle ? menu.boxStyle : kNoBox;
  int margin = menu.margin;
  int avail = 79 - 2 * margin - FrameColumns(boxStyle);
  // Each item costs its width plus one marker cell. If losing up to three characters per item
  // saves the columns, the items shrink; otherwise columns are dropped. With 68 cells and four
  // columns, width 18 needs 76 and shrinks to 16, while width 20 needs 84 and goes down to three
  // columns, which need 63.
  if ((iw + 1) * p > avail) {
    if ((iw - 2) * p <= avail) {
      iw = avail / p - 1;
    } else {
      while (p > 0 && (iw + 1) * p > avail) --p;
      if (p == 0) {
        iw = avail - 1;
        p = 1;
      }
    }
  }
  // A margin too wide for any item leaves nothing to show, never a negative width.
  iw = std::max(iw, 0);
  // Equal lengths give the highlight the same width on every item, and let a redraw cover all the
  // cells of the one before.
  for (auto& item : L.items) item.resize(static_cast<std::size_t>(iw), ' ');

  int w = 2 * margin + p * (iw + 1) + FrameColumns(boxStyle);
  int left = menu.boxLeft;
  int right;
  if (left == 0) left = (80 - w) / 2;
  // A box that would reach column 80 or beyond is moved left to end there: boxLeft 70 with a width
  // of 30 gives columns 51 to 80.
  if (left + w < 80) {
    right = left + w;
  } else {
    right = 80;
    left = 81 - w;
  }

  int f = FrameRows(boxStyle);
  bool hasTitle = !menu.title.empty();
  bool hasSubtitle = !menu.subtitle.empty();
  int h = (hasTitle ? 1 : 0) + (hasSubtitle ? 1 : 0) + ((hasTitle || hasSubtitle) ? 1 : 0) +
          (boxStyle == kBarBox ? 1 : 0);
  // A menu with a header gets one more row, left blank under the last item. A plain frame with a
  // title and three rows of items is 8 high: items on top + 3 to top + 5, the frame's lower edge
  // on top + 7.
  int gap = h > 0 ? 1 : 0;
  int rows = n / p + (n % p != 0 ? 1 : 0);
  int H = f + rows + h + gap;
  if (H > screenRows) {
    // Items that do not fit are dropped from the end, in whole rows. The labels were chosen for
    // the full count and stay as they are. The second limit matters when the last row kept is not
    // full.
    n = std::max(0, p * (screenRows - f - h - gap));
    n = std::min(n, static_cast<int>(L.items.size()));
    L.items.resize(static_cast<std::size_t>(n));
    H = screenRows;
  }

  int top = menu.boxTop;
  int bottom;
  if (top == 0) top = (screenRows - H) / 2 + 1;
  if (top + H - 1 <= screenRows) {
    // The shadow lies one row below the box, so bottom stops a row early to keep it within the
    // height.
    bottom = HasShadowRow(boxStyle) ? top + H - 2 : top + H - 1;
  } else {
    bottom = HasShadowRow(boxStyle) ? screenRows - 1 : screenRows;
    top = screenRows - H;
  }

  int inFrame = boxStyle != kNoBox ? 1 : 0;
  L.places.resize(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    // Items fill the rows from left to right; c is the column and k the row, both from 1. With two
    // columns, item 3 gets c = 1 and k = 2. The extra 1 in the screen column leaves room for the
    // marker cell before the text.
    int c = (i - 1) % p + 1;
    int k = (i + p - 1) / p;
    L.places[static_cast<std::size_t>(i - 1)] = {left + margin + (c - 1) * (iw + 1) + 1 + inFrame,
                                                 top + h + k - (boxStyle == kNoBox ? 1 : 0)};
  }

  L.itemCount = n;
  L.itemsPerRow = p;
  L.prefixStyle = style;
  L.boxStyle = boxStyle;
  L.title = Cut(menu.title, kMenuTextCapacity);
  L.subtitle = Cut(menu.subtitle, kMenuTextCapacity);
  L.itemWidth = iw;
  L.width = w;
  L.left = left;
  L.top = top;
  L.right = right;
  L.bottom = bottom;
  L.headerHeight = h;
  L.height = H;
  L.titleRow = top + inFrame;
  L.subtitleRow = h == 2 ? L.titleRow : L.titleRow + 1;
  return L;
}

namespace {

class MenuRun {
 public:
  // Both arguments are kept by reference and must outlive this object.
  MenuRun(const MenuRecord& menu, const MenuLayout& layout) : m_(menu), L_(layout) {}

  void Draw(bool openWindow) {
    const int bs = L_.boxStyle;
    if (openWindow) {
      OpenWindow(L_.left, L_.top, L_.right, L_.bottom, m_.normalFg, m_.normalBg, bs);
    } else {
      ClearArea(L_.left, L_.top, L_.right, L_.bottom, m_.normalFg, m_.normalBg);
      // The shadow takes the column left of the box, so a box starting in column 1 goes without
      // any.
      if (HasShadowRow(bs) && L_.left > 1) {
        for (int r = L_.top + 1; r <= L_.bottom + 1; ++r) ShowTextAt(L_.left - 1, r, m_.normalFg, 0, " ");
        ShowTextAt(L_.left, L_.bottom + 1, m_.normalFg, 0, CharRun(L_.right - L_.left - 1, ' '));
      }
    }
    if (IsFrame(bs)) DrawBox(L_.left, L_.top, L_.right, L_.bottom, m_.borderFg, m_.normalBg, bs);
    if (IsShadowedFrame(bs))
      DrawBox(L_.left, L_.top, L_.right, L_.bottom, m_.borderFg, m_.normalBg, bs - kShadowedFramedBox + 1);
    if (bs == kBarBox) {
      int width = L_.right - L_.left + 1;
      ShowTextAt(L_.left, L_.top, m_.borderFg, m_.normalBg, CharRun(width, 223));
      // Without title and subtitle the header is one row high, and this line then replaces the one
      // just drawn on the same row.
      ShowTextAt(L_.left, L_.top + L_.headerHeight - 1, m_.borderFg, m_.normalBg, CharRun(width, 196));
    }
    if (!L_.title.empty())
      WriteCentered(L_.left, L_.right, L_.titleRow, m_.highlightFg, m_.normalBg, L_.title);
    if (!L_.subtitle.empty())
      WriteCentered(L_.left, L_.right, L_.subtitleRow, m_.highlightFg, m_.normalBg, L_.subtitle);
    for (int i = 1; i <= L_.itemCount; ++i) DrawItem(i, false);
  }

  // Items outside 1..itemCount (an unchecked current item) are not drawn.
  void DrawItem(int i, bool highlighted) {
    if (i < 1 || i > L_.itemCount) return;
    const std::string& text = L_.items[static_cast<std::size_t>(i - 1)];
    MenuItemPlace at = L_.places[static_cast<std::size_t>(i - 1)];
    if (highlighted) {
      ShowTextAt(at.column, at.row, m_.highlightFg, m_.highlightBg, text);
      ShowTextAt(at.column - 1, at.row, m_.borderFg, m_.highlightBg, "\x10");
      return;
    }
    ShowTextAt(at.column, at.row, m_.normalFg, m_.normalBg, text);
    ShowTextAt(at.column - 1, at.row, m_.normalFg, m_.normalBg, " ");
    if (L_.prefixStyle == kHotLetterPrefix) {
      if (char hot = HotLetter(text)) {
        // The search cannot fail, since HotLetter took the letter from this same text.
        std::size_t pos = text.find(hot);
        ShowTextAt(at.column + static_cast<int>(pos), at.row, m_.highlightFg, m_.normalBg,
                   std::string(1, hot));
      }
    }
  }

  // The item whose row holds (column, row) from its marker cell to the end
  // of its text, or 0.
  int ItemAt(int column, int row) const {
    for (int i = 1; i <= L_.itemCount; ++i) {
      MenuItemPlace at = L_.places[static_cast<std::size_t>(i - 1)];
      // Neighbouring items never share a cell, because columns are itemWidth + 1 apart and each
      // item claims just that many cells.
      if (row == at.row && column >= at.column - 1 && column < at.column + L_.itemWidth) return i;
    }
    return 0;
  }

  // The old item is drawn plain before the new one is highlighted, so moving to the item already
  // current still leaves it highlighted.
  void MoveTo(int next) {
    DrawItem(cur_, false);
    cur_ = next;
    DrawItem(cur_, true);
  }

  // Returns true when the menu is finished.
  bool Act(uint8_t key, int16_t hookResult) {
    const int n = L_.itemCount;
    const int p = L_.itemsPerRow;
    const int ps = L_.prefixStyle;
    // Done before the switch so that labels and hot letters, which are capitals, match either
    // case.
    if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
    switch (key) {
      case kKeyDown: {
        int next = cur_ + p;
        // Past the last row, Down goes to the top of the next column: with seven items in three
        // columns, item 7 leads to item 2, and item 6 to item 1.
        MoveTo(next > n ? cur_ % p + 1 : next);
        return false;
      }
      case kMouseDown:
        if (cur_ + p <= n) MoveTo(cur_ + p);
        return false;
      case kKeyUp: {
        int next = cur_ - p;
        if (next < 1) {
          // The bottom of the previous menu column.
          next = (n / p) * p - p + cur_ - 1;
          // The estimate may be one row short when the last row is partly filled. With seven items
          // in three columns, item 2 first gives 4, then 7, the foot of column 1.
          if (next + p <= n) next += p;
        }
        MoveTo(next);
        return false;
      }
      // Unlike the arrow key, a mouse movement stops at the first row and does not wrap.
      case kMouseUp:
        if (cur_ - p >= 1) MoveTo(cur_ - p);
        return false;
      case kKeyLeft:
        MoveTo(cur_ - 1 == 0 ? n : cur_ - 1);
        return false;
      case kMouseLeft:
        if (cur_ > 1 && cur_ % p != 1) MoveTo(cur_ - 1);
        return false;
      case kKeyRight:
      case kKeySpace:
        MoveTo(cur_ + 1 > n ? 1 : cur_ + 1);
        return false;
      case kMouseRight:
        if (cur_ + 1 <= n && cur_ % p != 0) MoveTo(cur_ + 1);
        return false;
      case kKeyHome:
        MoveTo(1);
        return false;
      case kKeyEnd:
        MoveTo(n);
        return false;
      case kKeyEnter:
      case kMouseLeftButton:
        exit_ = 0;
        return true;
      case kKeyEsc:
      case kMouseRightButton:
        if (m_.escEnds != 0) {
          exit_ = 1;
          return true;
        }
        // When Esc may not end the menu, it only moves the highlight to the last item.
        MoveTo(n);
        return false;
      // GetKey makes no code 0 of its own, so this is how a hook ends the menu: it sets the key to
      // 0 and leaves the exit code in its result.
      case 0:
        exit_ = hookResult;
        return true;
      default:
        break;
    }
    if (key >= kKeyF1 && key <= kKeyF10) {
      int k = key - kKeyF1 + 1;
      if (ps == kFunctionKeyPrefix && k <= n) return Choose(k);
      return false;
    }
    if (key >= '0' && key <= '9') {
      int d = key - '0';
      // Digits also work on a menu labelled with function keys, but 0 does not stand for item 10.
      if ((ps == kNumberPrefix || ps == kFunctionKeyPrefix) && d >= 1 && d <= n) return Choose(d);
      return false;
    }
    if (key >= 'A' && key <= 'Z') {
      if (ps == kLetterPrefix) {
        int k = key - 'A' + 1;
        if (k <= n) return Choose(k);
      } else if (ps == kHotLetterPrefix && n > 0) {
        for (int j = 0; j < n; ++j) {
          // The search starts at the current item and wraps, so with five items and item 4 current
          // the order is 4, 5, 1, 2, 3. The double remainder keeps the index in range even if the
          // caller passed a current item below 1.
          int i = ((cur_ - 1 + j) % n + n) % n + 1;
          if (HotLetter(L_.items[static_cast<std::size_t>(i - 1)]) == static_cast<char>(key))
            return Choose(i);
        }
      }
    }
    return false;
  }

  bool Choose(int item) {
    MoveTo(item);
    exit_ = 0;
    return true;
  }

  int cur_ = 1;
  int16_t exit_ = 0;

 private:
  const MenuRecord& m_;
  const MenuLayout& L_;
};

}  // namespace

void RunMenu(MenuRecord menu, uint8_t openWindow, int16_t& currentItem, int16_t& exitCode) {
  MenuLayout layout = LayOutMenu(menu, ScreenRowCount());
  MenuRun run(menu, layout);
  run.cur_ = currentItem;
  run.Draw(openWindow != 0);
  run.DrawItem(run.cur_, true);
  // GetKey now reports left or right only after a drift of at least three columns from the rest
  // cell.
  mouseXThreshold = 2;

  // Must be read before HideCursor changes the shape; only the scan lines are put back later, not
  // the position.
  CursorState saved = ReadCursor();
  HideCursor();
  // Set once, outside the loop, so a value the hook stores is still there at later keys.
  int16_t hookResult = 0;
  for (;;) {
    uint8_t key = GetKeyAltDigitsAsF();
    // A click on an item highlights it first; the button then chooses.
    if (key == kMouseLeftButton) {
      if (int item = PointedTarget([&](int c, int r) { return run.ItemAt(c, r); })) run.MoveTo(item);
    }
    // The hook runs after a click has moved the highlight, so it sees the clicked item as current,
    // and before Act, so it can change the key.
    if (menu.keyHook) menu.keyHook(key, static_cast<int16_t>(run.cur_), hookResult);
    if (run.Act(key, hookResult)) break;
  }
  SetCursorLines(saved.startLine, saved.endLine);

  if (openWindow != 0) CloseWindow();
  // The highlighted item is handed back even after Esc; the exit code tells the cases apart: 0 for
  // a choice, 1 for Esc or the right button, otherwise the hook's own value.
  currentItem = static_cast<int16_t>(run.cur_);
  exitCode = run.exit_;
}

}  // namespace oq::tui
