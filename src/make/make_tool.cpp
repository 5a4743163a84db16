// oquilane-make: RunMake hands the arguments to the command they name
// (make_commands.h), and ComposeFromEntry runs the creator's Add steps
// (compose/add_steps.h) on one entry of the input. The input format is
// make_input.cpp's.
#include "make/make_tool.h"

#include <cstddef>
#include <ostream>

#include "compose/add_steps.h"
#include "compose/entry_rules.h"
#include "compose/quotation_layout.h"
#include "make/make_commands.h"
#include "make/make_files.h"
#include "text/text_helpers.h"

namespace oq::make {

namespace {

// A refusal placed at the line of the field's key.
MakeError RefusalAt(const MakeEntry& entry, const compose::EntryRefusal& refusal) {
  switch (refusal.field) {
    case compose::EntryField::kQuotation: return {entry.quotationLine, "quotation: " + refusal.message};
    case compose::EntryField::kDescription: return {entry.descriptionLine, "description: " + refusal.message};
    case compose::EntryField::kPhrase: return {entry.phraseLine, "phrase: " + refusal.message};
    case compose::EntryField::kSentence: break;
  }
  return {entry.sentenceLine, "sentence: " + refusal.message};
}

// Stand-ins that the steps accept, for a field already refused or not read,
// so that the steps after it are still taken.
constexpr const char kAcceptedText[] = "x";

}  // namespace

bool ComposeFromEntry(const MakeEntry& entry, puzzle::WorkRecord& work, MakeError& error) {
  compose::EntryRefusal refusal;
  if (compose::ComposeEntry(entry, work, refusal)) return true;
  error = RefusalAt(entry, refusal);
  return false;
}

void AddEntryProblems(const MakeEntry& entry, MakeErrors& errors) {
  compose::EntryFields fields = entry;
  if (!entry.descriptionRead) fields.description = kAcceptedText;
  if (!entry.phraseRead) fields.phrase.clear();  // replaced once the grid's blank squares are known
  if (!entry.sentenceRead) fields.sentence = kAcceptedText;
  // Without a grid, the fields that need none are judged as the steps judge
  // them.
  const auto withoutGrid = [&] {
    if (entry.descriptionRead && text::IsBlank(entry.description))
      errors.Add(RefusalAt(entry, {compose::EntryField::kDescription, compose::kMessageBlankLine}));
    if (entry.sentenceRead && text::IsBlank(entry.sentence))
      errors.Add(RefusalAt(entry, {compose::EntryField::kSentence, compose::kMessageBlankLine}));
  };
  if (!entry.quotationRead) return withoutGrid();
  // Each pass stops at the first refusal and mends that field; one pass for
  // each field is the most it can take.
  for (int pass = 0; pass < 4; ++pass) {
    puzzle::WorkRecord work;
    compose::EntryRefusal refusal;
    if (compose::ComposeEntry(fields, work, refusal)) return;
    // A phrase that was not read is refused for its stand-in, not for itself.
    if (refusal.field != compose::EntryField::kPhrase || entry.phraseRead) errors.Add(RefusalAt(entry, refusal));
    switch (refusal.field) {
      case compose::EntryField::kQuotation: return withoutGrid();
      case compose::EntryField::kDescription: fields.description = kAcceptedText; break;
      case compose::EntryField::kPhrase:
        fields.phrase.assign(static_cast<std::size_t>(compose::BlankCount(work)), 'X');
        break;
      case compose::EntryField::kSentence: fields.sentence = kAcceptedText; break;
    }
  }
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
