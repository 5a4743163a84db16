// The pop-up menu: a box with up to two header lines over a list of items in
// one or more menu columns, numbered, lettered, labelled with function keys or
// given hot letters. LayOutMenu is the pure geometry; RunMenu draws it and
// runs the key loop. The creator's one-line bar menus are a separate thing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace oq::tui {

constexpr int kMenuMaxItems = 30;
constexpr std::size_t kMenuTextCapacity = 40;

// Called after every key, before the menu acts on it. The hook may change
// the key; a key of 0 ends the menu with the result the hook stored.
using MenuKeyHook = std::function<void(uint8_t& key, int16_t currentItem, int16_t& result)>;

// Texts longer than 40 characters are cut to 40 when the menu runs. Item i
// of the menu (from 1) is items[i - 1].
struct MenuRecord {
  std::string title;
  std::string subtitle;
  std::array<std::string, kMenuMaxItems> items;
  int16_t itemCount = 0;
  uint8_t itemsPerRow = 1;
  uint8_t prefixStyle = 1;  // 0 none, 1 numbers, 2 letters, 3 F-keys, 4 hot letters
  uint8_t boxLeft = 0;      // 0 centres the box
  uint8_t boxTop = 0;
  uint8_t boxStyle = 5;  // 0 none, 1-4 frame, 5 bar, 6-9 frame with shadow
  uint8_t highlightFg = 15;
  uint8_t highlightBg = 4;
  uint8_t normalFg = 7;
  uint8_t normalBg = 1;
  uint8_t borderFg = 12;
  uint8_t margin = 5;
  uint8_t escEnds = 1;  // 1: Esc ends with exit code 1; 0: Esc goes to the last item
  MenuKeyHook keyHook;
};

// The defaults; the colours depend on the display found at start-up.
void InitMenuRecord(MenuRecord& menu);

struct MenuItemPlace {
  int column;  // first character of the text; the marker cell is column - 1
  int row;
};

// Where everything of one run of a menu goes, after the record has been
// normalised, prefixed and fitted to the screen.
struct MenuLayout {
  int itemCount = 0;  // may be fewer than the record's when the screen is too low
  int itemsPerRow = 1;
  int prefixStyle = 0;
  int boxStyle = 0;
  std::string title, subtitle;
  std::vector<std::string> items;  // prefixed and padded or cut to itemWidth
  int itemWidth = 0;
  int width = 0;  // the box's width: the right column is left + width
  int left = 0, top = 0, right = 0, bottom = 0;
  int headerHeight = 0;  // title, subtitle, blank line, bar rule
  int height = 0;        // includes the shadow's row for box styles 5-9
  int titleRow = 0, subtitleRow = 0;
  std::vector<MenuItemPlace> places;  // one per item
};

MenuLayout LayOutMenu(const MenuRecord& menu, int screenRows = 25);

// The item's hot letter: the first A-Z in its laid-out text, or 0 for none.
char HotLetter(const std::string& text);

// Draws the menu and lets the user choose. currentItem is highlighted first
// and holds the chosen item on return; exitCode is 0 for a choice, 1 for Esc
// or the right button when escEnds is 1, or what the key hook supplied. A
// left click on an item highlights it before the hook and the menu see the
// button, which then chooses it. With openWindow non-zero the box is a
// window of the window kit and the screen under it comes back afterwards;
// otherwise the box stays drawn.
void RunMenu(MenuRecord menu, uint8_t openWindow, int16_t& currentItem, int16_t& exitCode);

}  // namespace oq::tui
