// The commands of oquilane-make and the table that names them. Each command
// lives in a file of its own (make_build.cpp, make_layout.cpp) over the input
// format of make_input.h; the table, the usage and the help text are
// make_options.cpp's, and RunMake (make_tool.cpp) dispatches through them.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace oq::creator {

constexpr const char kMakeProgram[] = "oquilane-make";

// Exit statuses. A file error while writing ends with the runtime error's
// own number instead (platform/runtime_error.h).
constexpr int kMakeDone = 0;
constexpr int kMakeRefused = 1;
constexpr int kMakeWrongArguments = 2;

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
MakeCommand ExportCommand();  // make_export.cpp

// Every command, in the order of the usage lines (make_options.cpp).
const std::vector<MakeCommand>& MakeCommands();

// Reads a regular file whole, refusing anything else before it is opened, so
// that a FIFO or a device cannot make the program wait. False with the
// message written, except for a file of more than maxBytes: then tooLarge is
// set and the caller says what the file was too large for (make_build.cpp).
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& text, bool& tooLarge,
                     std::ostream& err);
// The same for INPUT (at most 4 MiB), with the build's message for a file too
// large.
bool ReadInput(const std::string& path, std::string& text, std::ostream& err);

// The usage lines, for --help and after a wrong argument.
std::string UsageText();
// Prints "oquilane-make: PROBLEM" (unless empty) and the usage lines;
// returns kMakeWrongArguments.
int WrongArguments(const std::string& problem, std::ostream& err);

}  // namespace oq::creator
