// oquilane-make: RunMake hands the arguments to the command they name
// (make_commands.h), and here are the creator's Add steps without their
// screens, which the build runs for each acrostic and --layout for each
// quotation. The input format is make_input.cpp's.
#include "creator/make_tool.h"

#include "creator/column_pools.h"
#include "creator/entry_rules.h"
#include "creator/make_commands.h"
#include "creator/quotation_layout.h"
#include "text/text_helpers.h"

namespace oq::creator {

int LayOutLines(const std::string& line1, const std::string& line2, puzzle::WorkRecord& work) {
  return AcceptQuotation(work, line1, line2);
}

// The creator's Add on one entry: the same steps, in the same order, as the
// entry screens take on the same fields.
bool ComposeFromEntry(const MakeEntry& entry, puzzle::WorkRecord& work, MakeError& error) {
  int code = AcceptQuotation(work, entry.quoteLine1, entry.quoteLine2);
  if (code != kLayoutDone) {
    error = {entry.quotationLine, "quotation: " + EntryMessage(code)};
    return false;
  }

  if (text::IsBlank(entry.description)) {
    error = {entry.descriptionLine, std::string("description: ") + kMessageBlankLine};
    return false;
  }
  AcceptDescription(work, entry.description);

  BuildGridCells(work);

  if (!PhraseUsesUpBlanks(work, entry.phrase)) {
    const int blanks = BlankCount(work);
    const int letters = CountPhraseLetters(entry.phrase);
    error = {entry.phraseLine, "phrase: the hidden phrase has " + std::to_string(letters) +
                                   (letters == 1 ? " letter" : " letters") + " but the grid has " +
                                   std::to_string(blanks) + (blanks == 1 ? " blank square" : " blank squares")};
    return false;
  }
  AcceptHiddenPhrase(work, entry.phrase);

  if (text::IsBlank(entry.sentence)) {
    error = {entry.sentenceLine, std::string("sentence: ") + kMessageBlankLine};
    return false;
  }
  AcceptCompletionSentence(work, entry.sentence);

  FinishAcrostic(work);
  return true;
}

int RunMake(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return WrongArguments("", err);
  const MakeCommand* build = nullptr;
  for (const MakeCommand& command : MakeCommands()) {
    if (*command.option == '\0') {
      build = &command;
    } else if (args[0] == command.option || (*command.alias != '\0' && args[0] == command.alias)) {
      return command.run(MakeArgs(args.begin() + (command.wholeArgs ? 0 : 1), args.end()), out, err);
    }
  }
  return build->run(args, out, err);
}

}  // namespace oq::creator
