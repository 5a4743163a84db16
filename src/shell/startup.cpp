// The start-up order of both programs and their shut-down. The main menu
// (main_menu.h) runs in between; the terminal itself is set up and given back
// by RunProgram in run_program.cpp.
#include "shell/startup.h"

#include "platform/text_output.h"
#include "shell/logo_screen.h"
#include "shell/main_menu.h"
#include "tui/common.h"
#include "tui/cursor.h"
#include "tui/keyboard.h"
#include "tui/program_state.h"
#include "tui/screen_writer.h"
#include "tui/windows.h"
#include "tui/colours.h"

namespace oq::shell {

std::function<void()> logoScreen = LogoScreen;

int StartUp(const std::vector<std::string>& args, const ProgramMenu& menu) {
  tui::ResetProgramState();
  // The printer channel is the console's and needs no opening ahead of use.

  // Exactly "/nl": "/NL" or "/nlx" still show the logo.
  bool skipLogo = !args.empty() && args[0] == "/nl";
  if (!skipLogo) {
    tui::SetCursorShape('O');
    if (logoScreen) logoScreen();
    tui::SetCursorShape('N');
  }

  RunMainMenu(menu);

  // Whatever window or colours the last screen left, the user gets back a
  // clean light-grey-on-black screen.
  platform::Crt().Reset();
  tui::SetTextColors(tui::kLightGrey, tui::kBlack);
  tui::SetCursorShape('N');
  platform::Crt().ClrScr();
  return 0;
}

}  // namespace oq::shell
