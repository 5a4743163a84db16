// The start-up order and the one place where the terminal is given back,
// whatever way the run ends.
#include "shell/startup.h"

#include <cstdio>

#include "platform/console.h"
#include "platform/runtime_error.h"
#include "platform/terminal/terminal_console.h"
#include "platform/text_output.h"
#include "tui/cursor.h"
#include "tui/keyboard.h"
#include "tui/screen_writer.h"
#include "tui/windows.h"

namespace oq::shell {

int StartUp(const std::vector<std::string>& args, const ProgramMenu& menu) {
  // 1. The run time's own screen support.
  platform::Crt().Reset();
  // 2-4. Screen writer, keyboard and mouse, window stack.
  tui::InitScreenWriter();
  tui::InitKeysAndMouse();
  tui::InitWindows();
  // 6. The printer channel is the console's; nothing to open ahead of use.
  bool showLogo = args.empty() || args[0] != "/nl";
  (void)showLogo;
  (void)menu;
  // 9. Shut-down.
  platform::Crt().Reset();
  platform::Crt().SetAttr(tui::ColorAttr(7, 0));
  tui::SetCursorShape('N');
  platform::Crt().ClrScr();
  return 0;
}

int RunProgram(int argc, char** argv, const ProgramMenu& menu) {
  std::vector<std::string> args(argv + 1, argv + argc);
  platform::TerminalConsole console;
  if (!console.Start()) {
    std::fputs("This program needs a terminal.\n", stderr);
    return 1;
  }
  platform::InstallConsole(&console);
  int code = 0;
  try {
    code = StartUp(args, menu);
    console.Present();
  } catch (const platform::IoError& e) {
    console.Restore();
    std::fprintf(stderr, "%s\n", platform::FormatRuntimeError(e).c_str());
    code = e.Code();
  } catch (const platform::TerminalQuit&) {
    console.Restore();
    code = 0;
  }
  console.Restore();
  platform::InstallConsole(nullptr);
  return code;
}

}  // namespace oq::shell
