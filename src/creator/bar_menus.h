// The creator's one-line menus on rows 24 and 25: up to four items on row 24,
// the highlighted item's hint under it. They are constant records and have
// nothing to do with the pop-up menu of tui/menu.h; the creator flow
// (creator_flow.h) runs them between its screens.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace oq::creator {

struct BarMenuItem {
  int16_t column;    // screen column of the item on row 24
  const char* text;  // its first letter is the item's hot key
  const char* hint;  // row 25 while the item is highlighted
};

struct BarMenu {
  int16_t itemCount;  // 1 to 4
  std::array<BarMenuItem, 4> items;
};

extern const BarMenu ListMenu;  // Add, View, Quit
extern const BarMenu ViewMenu;  // Edit, Delete, Quit
extern const BarMenu SaveMenu;  // Save, Abandon

// Shows the menu with item `selection` highlighted and returns when an item
// is chosen, with `selection` set to it: by Enter, its letter, or a left
// click on it. There is no way out without a choice: Esc, the function keys
// and the other mouse codes do nothing, a left click elsewhere too.
void RunBarMenu(const BarMenu& menu, int16_t& selection);

}  // namespace oq::creator
