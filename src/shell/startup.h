// Start-up and shut-down, shared by both programs. A program's main() builds
// its main-menu table and calls RunProgram, which installs the terminal
// console, runs StartUp and turns a file error into the runtime error report.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace oq::shell {

// One item of a program's main menu: its text and what choosing it does. The
// item that quits has no action.
struct MainMenuItem {
  std::string text;
  std::function<void()> run;  // empty for Quit
};
using ProgramMenu = std::vector<MainMenuItem>;

// The logo screen shown between start-up and the main menu, with the cursor
// off around it: LogoScreen (logo_screen.h) unless a test puts its own here
// to see whether the step ran.
extern std::function<void()> logoScreen;

// The whole run on the installed console: initialisation in order, the logo
// unless the first argument is exactly "/nl", the main menu, shut-down.
// Returns the exit code (0).
int StartUp(const std::vector<std::string>& args, const ProgramMenu& menu);

// main() of both programs.
int RunProgram(int argc, char** argv, const ProgramMenu& menu);

}  // namespace oq::shell
