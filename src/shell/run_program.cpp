// main() of both programs: installs the terminal console and is the one
// place where the terminal is given back, whatever way the run ends.
#include <cstdio>

#include "platform/console.h"
#include "platform/runtime_error.h"
#include "platform/terminal/terminal_console.h"
#include "shell/startup.h"

namespace oq::shell {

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
