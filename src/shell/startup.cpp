// The start-up order of both programs and their shut-down.
#include "shell/startup.h"

#include "platform/console.h"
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

}  // namespace oq::shell
