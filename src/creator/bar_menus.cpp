// The bar menus' records and their key loop. Only the two items whose look
// changes are drawn again on a move, so a move costs a few cells.
#include "creator/bar_menus.h"

#include <string>

#include "tui/cursor.h"
#include "tui/keyboard.h"
#include "tui/screen_writer.h"
#include "text/text_helpers.h"
#include "tui/colours.h"

namespace oq::creator {

const BarMenu ListMenu = {3,
                          {{{16, "Add", "Press <ENTER> to add an Acrostic. Arrow keys to move"},
                            {36, "View", "Press <ENTER> to view an Acrostic. Arrow keys to move"},
                            {56, "Quit", "Press <ENTER> to Quit. Arrow keys to move"},
                            {0, "", ""}}}};

const BarMenu ViewMenu = {3,
                          {{{16, "Edit", "Press <ENTER> to edit this Acrostic. Arrow keys to move"},
                            {36, "Delete", "Press <ENTER> to delete this Acrostic. Arrow keys to move"},
                            {56, "Quit", "Press <ENTER> to Quit. Arrow keys to move"},
                            {0, "", ""}}}};

const BarMenu SaveMenu = {2,
                          {{{25, "Save", "Press <ENTER> to save this Acrostic. Arrow keys to move"},
                            {46, "Abandon", "Press <ENTER> to exit without saving. Arrow keys to move"},
                            {0, "", ""},
                            {0, "", ""}}}};

namespace {

void DrawItem(const BarMenuItem& item, int bg) {
  tui::ShowTextAt(item.column, 24, tui::kWhite, bg, std::string(" ") + item.text + " ");
}

void DrawHighlight(const BarMenuItem& item) {
  DrawItem(item, 4);
  tui::ShowTextAt(1, 25, tui::kWhite, tui::kBlack, text::RepeatChar(' ', 78));
  tui::ShowTextAt(1, 25, tui::kWhite, tui::kBlack, std::string(" ") + item.hint);
}

}  // namespace

void RunBarMenu(const BarMenu& menu, int16_t& selection) {
  // A record's count and a caller's selection are the program's own, but an
  // index out of the array must never follow from either.
  const int count = menu.itemCount < 1 ? 1 : menu.itemCount > 4 ? 4 : menu.itemCount;
  if (selection < 1 || selection > count) selection = 1;

  tui::ClearArea(1, 24, 80, 25, 15, 0);
  for (int i = 0; i < count; ++i) DrawItem(menu.items[i], 0);
  DrawHighlight(menu.items[selection - 1]);

  auto moveTo = [&](int16_t next) {
    DrawItem(menu.items[selection - 1], 0);
    selection = next;
    DrawHighlight(menu.items[selection - 1]);
  };
  // An item covers its drawn cells: the space on each side and its text.
  auto itemAt = [&](int column, int row) {
    for (int i = 0; i < count; ++i) {
      const BarMenuItem& item = menu.items[i];
      int width = static_cast<int>(std::string(item.text).size()) + 2;
      if (row == 24 && column >= item.column && column < item.column + width) return i + 1;
    }
    return 0;
  };
  // Nothing is typed on a bar menu: the cursor that the last field left
  // would stand after whatever was last written above it.
  tui::CursorHiddenWhileWaiting noCursor;
  for (;;) {
    uint8_t key = tui::GetKey();
    if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
    if (key == tui::kMouseLeftButton) {
      // Only a click on an item means anything: the joystick's button does not.
      if (int item = tui::PointedTarget(itemAt)) {
        moveTo(static_cast<int16_t>(item));
        return;
      }
    } else if (key == tui::kKeyLeft) {
      moveTo(selection == 1 ? static_cast<int16_t>(count) : static_cast<int16_t>(selection - 1));
    } else if (key == tui::kKeyRight) {
      moveTo(selection == count ? int16_t{1} : static_cast<int16_t>(selection + 1));
    } else if (key == tui::kKeyEnter) {
      return;
    } else if (key >= 'A' && key <= 'Z') {
      for (int i = 0; i < count; ++i) {
        if (static_cast<uint8_t>(menu.items[i].text[0]) == key) {
          moveTo(static_cast<int16_t>(i + 1));
          return;
        }
      }
    }
  }
}

}  // namespace oq::creator
