// oquilane-make's table of commands, its usage lines and --help, and the two
// commands that only print about the program (--help, --version). A new
// command is a file of its own and one row here.
#include <ostream>
#include <sstream>

#include "make/make_commands.h"
#include "make/make_tool.h"
#include "version.h"

namespace oq::make {

namespace {

int RunHelp(const MakeArgs& args, std::ostream& out, std::ostream& err) {
  // The row leaves wholeArgs false, so args holds only what follows the option; "--help x" is
  // refused with status 2 and leaves out untouched.
  if (!args.empty()) return WrongArguments("--help takes no arguments", err);
  out << MakeHelpText();
  return kMakeDone;
}

int RunVersion(const MakeArgs& args, std::ostream& out, std::ostream& err) {
  if (!args.empty()) return WrongArguments("--version takes no arguments", err);
  out << kMakeProgram << " (Oquilane) " << OQ_VERSION << "\n";
  return kMakeDone;
}

std::string ExitStatusHelp() {
  return std::string("Exit status:\n") + "  0  the files were written; with --layout, every quotation was laid out\n" +
         "  1  INPUT was refused or could not be read, and nothing was written; with\n" +
         "     --layout, a quotation was refused\n" +
         "  2  wrong arguments: an unknown option, INPUT or NAME missing or one too\n" +
         "     many, or a NAME that is not a plain file name\n" +
         " 75  another program (the game saving a position, the creator, another\n" +
         "     oquilane-make) was writing a file to be written and did not finish\n" +
         "     within 5 seconds: \"NAME: another program is writing this file;\n" +
         "     nothing was written.\" Try again once it is done.\n" +
         "Any other file error while writing gives the program's runtime error report,\n" +
         "\"Runtime error N at ...\", and ends with N as the exit status (5 when access\n" +
         "is denied, 101 when the disk is full); the files begun are removed and the\n" + "files there before kept.\n";
}

}  // namespace

const std::vector<MakeCommand>& MakeCommands() {
  static const std::vector<MakeCommand> commands = {
      BuildCommand(),
      LayoutCommand(),
      PrintCommand(),
      CheckCommand(),
      GradeCommand(),
      ExportCommand(),
      {"--help", "-h", "--help", nullptr, RunHelp},
      {"--version", "", "--version", nullptr, RunVersion},
  };
  return commands;
}

std::string UsageText() {
  std::string text;
  // text is empty only for the first row, which gets "usage: "; later rows get seven spaces, the
  // same width, so the program names line up.
  for (const MakeCommand& command : MakeCommands())
    text += std::string(text.empty() ? "usage: " : "       ") + kMakeProgram + " " + command.usage + "\n";
  return text;
}

int WrongArguments(const std::string& problem, std::ostream& err) {
  if (!problem.empty()) err << kMakeProgram << ": " << problem << "\n";
  err << UsageText();
  return kMakeWrongArguments;
}

std::string MakeHelpText() {
  std::ostringstream s;
  s << UsageText();
  // A null help, as in the last two rows, must be skipped before the call; such a row adds no
  // blank line either.
  for (const MakeCommand& command : MakeCommands())
    if (command.help) s << "\n" << command.help();
  s << "\n" << ExitStatusHelp();
  return s.str();
}

}  // namespace oq::make
