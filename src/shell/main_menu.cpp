// Main menu: fills the menu record, paints the banner and footer, and
// dispatches each choice to the program's table until Quit.
#include "shell/main_menu.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "tui/common.h"
#include "tui/screen_writer.h"

namespace oq::shell {

tui::MenuRecord MainMenuRecord(const ProgramMenu& items) {
  tui::MenuRecord m;
  tui::InitMenuRecord(m);
  m.title = "O Q U I L A N E";
  m.subtitle = "Version 1.0";
  int count = std::min<int>(static_cast<int>(items.size()), tui::kMenuMaxItems);
  for (int i = 0; i < count; ++i) m.items[static_cast<std::size_t>(i)] = items[static_cast<std::size_t>(i)].text;
  m.itemCount = static_cast<int16_t>(count);
  m.itemsPerRow = 1;
  m.prefixStyle = tui::kFunctionKeyPrefix;
  m.boxLeft = 0;
  m.boxTop = 10;
  m.boxStyle = tui::ShadowedFramedBox(tui::kDoubleFrameStyle);
  m.highlightFg = tui::kWhite;
  m.highlightBg = tui::kRed;
  m.normalFg = tui::kBlack;
  m.normalBg = tui::kCyan;
  m.borderFg = tui::kBlue;
  m.margin = 3;
  // Esc must not end the program by accident: it only moves to Quit.
  m.escEnds = 0;
  return m;
}

namespace {

void PaintBackground() {
  tui::DrawBanner(tui::kMakerBanner);
  tui::DrawStatusLine();
}

}  // namespace

void RunMainMenu(const ProgramMenu& items) {
  const tui::MenuRecord menu = MainMenuRecord(items);
  PaintBackground();
  int16_t chosen = 1;
  for (;;) {
    tui::FlushKeyboard();
    int16_t exitCode = 0;
    tui::RunMenu(menu, 0, chosen, exitCode);
    if (chosen < 1 || chosen > menu.itemCount) continue;
    const MainMenuItem& item = items[static_cast<std::size_t>(chosen - 1)];
    if (!item.run) return;
    item.run();
    PaintBackground();
  }
}

}  // namespace oq::shell
