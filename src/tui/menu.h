// The pop-up menu: a box with up to two header lines over a list of items in
// one or more menu columns, numbered, lettered, labelled with function keys or
// given hot letters. LayOutMenu is the pure geometry; RunMenu draws it and
// runs the key loop. The creator's one-line bar menus are a separate thing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tui/colours.h"

namespace oq::tui {

constexpr int kMenuMaxItems = 30;
constexpr std::size_t kMenuTextCapacity = 40;

// Called after every key, before the menu acts on it. The hook may change
// the key; a key of 0 ends the menu with the result the hook stored.
using MenuKeyHook = std::function<void(uint8_t& key, int16_t currentItem, int16_t& result)>;

// How the items are labelled (MenuRecord::prefixStyle). The menu may change
// the style to fit the count: ten numbered items get F-keys, more than ten
// letters, more than 26 none.
constexpr uint8_t kNoPrefix = 0;
constexpr uint8_t kNumberPrefix = 1;       // "1 ", "2 ", ...
constexpr uint8_t kLetterPrefix = 2;       // "A ", "B ", ...
constexpr uint8_t kFunctionKeyPrefix = 3;  // "F1 ", "F2 ", ...
constexpr uint8_t kHotLetterPrefix = 4;    // none; the first capital is highlighted

// The box around the items (MenuRecord::boxStyle): none, a frame of one of
// DrawBox's four frame styles, the bar, or such a frame with a shadow.
// Between them the values 0-9.
constexpr uint8_t kNoBox = 0;
constexpr uint8_t kFramedBox = 1;  // 1-4: DrawBox's frame styles 1-4 (screen_writer.h)
constexpr uint8_t kBarBox = 5;
constexpr uint8_t kLastBoxStyle = 9;
// 6-9: the frame of DrawBox style 1-4 with a shadow.
constexpr uint8_t ShadowedFramedBox(int frameStyle) { return static_cast<uint8_t>(kBarBox + frameStyle); }
constexpr uint8_t kShadowedFramedBox = ShadowedFramedBox(1);

// Texts longer than 40 characters are cut to 40 when the menu runs. Item i
// of the menu (from 1) is items[i - 1].
struct MenuRecord {
  std::string title;
  std::string subtitle;
  std::array<std::string, kMenuMaxItems> items;
  int16_t itemCount = 0;
  uint8_t itemsPerRow = 1;
  uint8_t prefixStyle = kNumberPrefix;
  uint8_t boxLeft = 0;      // 0 centres the box
  uint8_t boxTop = 0;
  uint8_t boxStyle = kBarBox;
  uint8_t highlightFg = kWhite;
  uint8_t highlightBg = kRed;
  uint8_t normalFg = kLightGrey;
  uint8_t normalBg = kBlue;
  uint8_t borderFg = kLightRed;
  uint8_t margin = 5;
  uint8_t escEnds = 1;  // 1: Esc ends with exit code 1; 0: Esc goes to the last item
  MenuKeyHook keyHook;
};

// The defaults above.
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
  int height = 0;        // includes the shadow's row for kBarBox and the shadowed frames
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
