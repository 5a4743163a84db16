// oquilane-make: RunMake hands the arguments to the command they name
// (make_commands.h), and here are the creator's Add steps without their
// screens, which the build runs for each acrostic and --layout for each
// quotation. The input format is make_input.cpp's.
#include "creator/make_tool.h"

#include "creator/column_pools.h"
#include "creator/entry_rules.h"
#include "creator/make_commands.h"
#include "creator/quotation_layout.h"
#include "tui/text_helpers.h"

namespace oq::creator {

namespace {

int CountLetters(const std::string& phrase) {
  int n = 0;
  for (char c : phrase)
    if (c != ' ') ++n;
  return n;
}

}  // namespace

int LayOutLines(const std::string& line1, const std::string& line2, puzzle::WorkRecord& work) {
  // The quotation screen hands over its two 50-character fields as they
  // stand; the layout trims them.
  work.quoteLine1.assign(tui::PadRight(line1, kMaxQuoteLineLength, ' '));
  work.quoteLine2.assign(tui::PadRight(line2, kMaxQuoteLineLength, ' '));
  int code = LayoutQuotation(work);
  if (code != kLayoutDone) return code;
  work.quoteLine1.assign(tui::TrimRight(work.quoteLine1.str(), ' '));
  work.quoteLine2.assign(tui::TrimRight(work.quoteLine2.str(), ' '));
  UpperCaseEntries(work);
  return code;
}

bool ComposeFromEntry(const MakeEntry& entry, puzzle::WorkRecord& work, MakeError& error) {
  int code = LayOutLines(entry.quoteLine1, entry.quoteLine2, work);
  if (code != kLayoutDone) {
    error = {entry.quotationLine, "quotation: " + EntryMessage(code)};
    return false;
  }

  if (tui::IsBlank(entry.description)) {
    error = {entry.descriptionLine, std::string("description: ") + kMessageBlankLine};
    return false;
  }
  work.acrostic.description.assign(tui::TrimRight(entry.description, ' '));

  BuildGridCells(work);

  const int blanks = BlankCount(work);
  const int letters = CountLetters(entry.phrase);
  if (letters != blanks) {
    error = {entry.phraseLine, "phrase: the hidden phrase has " + std::to_string(letters) +
                                   (letters == 1 ? " letter" : " letters") + " but the grid has " +
                                   std::to_string(blanks) + (blanks == 1 ? " blank square" : " blank squares")};
    return false;
  }
  work.hiddenPhrase.assign(tui::CollapseRuns(tui::TrimRight(entry.phrase, ' '), ' '));
  std::string phrase = work.hiddenPhrase.str();
  tui::UpperCase(phrase);
  work.hiddenPhrase.assign(phrase);

  work.acrostic.completionSentence.assign(tui::TrimRight(entry.sentence, ' '));
  if (tui::IsBlank(entry.sentence)) {
    error = {entry.sentenceLine, std::string("sentence: ") + kMessageBlankLine};
    return false;
  }

  FillColumnPools(work);
  BuildFillerRow(work);
  return true;
}

int RunMake(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return WrongArguments("", err);
  const MakeCommand* build = nullptr;
  for (const MakeCommand& command : MakeCommands()) {
    if (*command.option == '\0') {
      build = &command;
    } else if (args[0] == command.option || (*command.alias != '\0' && args[0] == command.alias)) {
      return command.run(MakeArgs(args.begin() + 1, args.end()), out, err);
    }
  }
  return build->run(args, out, err);
}

}  // namespace oq::creator
