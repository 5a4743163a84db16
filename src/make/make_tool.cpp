// oquilane-make: RunMake hands the arguments to the command they name
// (make_commands.h), and ComposeFromEntry runs the creator's Add steps
// (compose/add_steps.h) on one entry of the input. The input format is
// make_input.cpp's.
#include "make/make_tool.h"

#include <ostream>

#include "make/make_commands.h"
#include "make/make_files.h"

namespace oq::make {

// The Add steps on one entry, a refusal placed at the line of the field's key.
bool ComposeFromEntry(const MakeEntry& entry, puzzle::WorkRecord& work, MakeError& error) {
  compose::EntryRefusal refusal;
  if (compose::ComposeEntry(entry, work, refusal)) return true;
  switch (refusal.field) {
    case compose::EntryField::kQuotation: error = {entry.quotationLine, "quotation: " + refusal.message}; break;
    case compose::EntryField::kDescription: error = {entry.descriptionLine, "description: " + refusal.message}; break;
    case compose::EntryField::kPhrase: error = {entry.phraseLine, "phrase: " + refusal.message}; break;
    case compose::EntryField::kSentence: error = {entry.sentenceLine, "sentence: " + refusal.message}; break;
  }
  return false;
}

int RunMake(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return WrongArguments("", err);
  const MakeCommand* chosen = nullptr;
  MakeArgs given = args;
  for (const MakeCommand& command : MakeCommands()) {
    if (*command.option == '\0') {
      if (!chosen) chosen = &command;
    } else if (args[0] == command.option || (*command.alias != '\0' && args[0] == command.alias)) {
      chosen = &command;
      given = MakeArgs(args.begin() + (command.wholeArgs ? 0 : 1), args.end());
      break;
    }
  }
  // A file held by another writer is never a runtime error: the user only
  // has to wait.
  try {
    return chosen->run(given, out, err);
  } catch (const BusyFile& busy) {
    return ReportBusyFile(busy.name, err);
  }
}

}  // namespace oq::make
