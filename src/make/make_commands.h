// The commands of oquilane-make and the table that names them. Each command
// lives in a file of its own (make_build.cpp, make_layout.cpp) over the input
// format of make_input.h; the table, the usage and the help text are
// make_commands.cpp's, and RunMake (make_tool.cpp) dispatches through them.
// What several commands share is make_files.h's.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace oq::make {

constexpr const char kMakeProgram[] = "oquilane-make";

// Exit statuses. Any other file error while writing ends with the runtime
// error's own number instead (platform/runtime_error.h).
constexpr int kMakeDone = 0;
constexpr int kMakeRefused = 1;
constexpr int kMakeWrongArguments = 2;
// Another program held a file to be written for longer than a writer waits
// (sysexits' EX_TEMPFAIL: try again later); nothing was written.
constexpr int kMakeBusy = 75;

using MakeArgs = std::vector<std::string>;
using MakeCommandRun = int (*)(const MakeArgs& args, std::ostream& out, std::ostream& err);

struct MakeCommand {
  const char* option;     // the first argument that starts it; empty for the build, taken when none matches
  const char* alias;      // another name for the option, or empty
  const char* usage;      // its line of the usage, after the program's name
  std::string (*help)();  // its paragraphs of --help, or nullptr
  MakeCommandRun run;     // given the arguments after the option (all of them for the build)
  bool wholeArgs = false; // run is given the option too, for a command whose alias means something
};

// Each command's row, from the command's own file.
MakeCommand BuildCommand();   // make_build.cpp
MakeCommand LayoutCommand();  // make_layout.cpp
MakeCommand PrintCommand();   // make_print.cpp
MakeCommand CheckCommand();   // make_check.cpp
MakeCommand GradeCommand();   // make_grade.cpp
MakeCommand ExportCommand();  // make_export.cpp

// Every command, in the order of the usage lines (make_commands.cpp).
const std::vector<MakeCommand>& MakeCommands();

// What --help prints: the usage lines, each command's paragraphs and the
// exit statuses.
std::string MakeHelpText();
// The usage lines, for --help and after a wrong argument.
std::string UsageText();
// Prints "oquilane-make: PROBLEM" (unless empty) and the usage lines;
// returns kMakeWrongArguments.
int WrongArguments(const std::string& problem, std::ostream& err);

}  // namespace oq::make
