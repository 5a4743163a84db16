// main() of both programs: installs the terminal console and is the one
// place where the terminal is given back, whatever way the run ends. Exit
// codes: 0 after Quit, N after "Runtime error N ...", 128 + the signal after
// SIGINT, SIGTERM, SIGHUP or another signal that ends a program, 1 without a
// terminal.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/files/file_size_signal.h"
#include "platform/runtime_error.h"
#include "platform/terminal/terminal_console.h"
#include "shell/startup.h"

namespace oq::shell {

int RunProgram(int argc, char** argv, const ProgramMenu& menu) {
  // Before the console's handlers, which leave an ignored signal ignored.
  platform::IgnoreFileSizeSignal();
  std::vector<std::string> args(argv + 1, argv + argc);
  platform::TerminalConsole console;
  std::string whyNot;
  if (!console.Start(&whyNot)) {
    std::fprintf(stderr, "%s\n", whyNot.c_str());
    return 1;
  }
  platform::InstallConsole(&console);
  int code = 0;
  try {
    code = StartUp(args, menu);
  } catch (const platform::IoError& e) {
    // The report must land on the user's own screen, not the program's.
    console.Restore();
    std::fprintf(stderr, "%s\n", platform::FormatRuntimeError(e).c_str());
    code = e.Code();
  } catch (const platform::TerminalQuit& quit) {
    code = platform::QuitExitCode(quit);
  } catch (...) {
    // Whatever else escapes still finds the terminal usable.
    console.Restore();
    platform::InstallConsole(nullptr);
    throw;
  }
  console.Restore();
  platform::InstallConsole(nullptr);
  return code;
}

}  // namespace oq::shell
