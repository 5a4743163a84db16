// The main menu over the maker banner: the program's central loop between
// start-up and shut-down. What each item does comes from the program's table
// (startup.h), so the player-only program never names the creator.
#pragma once

#include "shell/startup.h"
#include "tui/menu.h"

namespace oq::shell {

// The menu record for a program's items, over InitMenuRecord's defaults.
tui::MenuRecord MainMenuRecord(const ProgramMenu& items);

// Shows the menu until the item without an action (Quit) is chosen. After any
// other item has run, the banner and footer are repainted and the menu opens
// again with that item highlighted.
void RunMainMenu(const ProgramMenu& items);

}  // namespace oq::shell
