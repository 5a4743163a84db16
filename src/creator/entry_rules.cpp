// Accepted characters, entry messages and the upper-casing of the entries.
#include "creator/entry_rules.h"

#include "puzzle/work_file.h"
#include "tui/line_editor.h"
#include "tui/text_helpers.h"

namespace oq::creator {

std::string EntryMessage(int code) {
  switch (code) {
    case kEntryTooShort: return kMessageTooShort;
    case kEntryTooManySpaces: return kMessageTooManySpaces;
    case kEntryWillNotLineUp: return kMessageWillNotLineUp;
    case kEntryBlankLine: return kMessageBlankLine;
    default: return std::string();
  }
}

// The cast comes first because char may be signed: a byte of 128 or more would otherwise reach the
// check as a negative value.
bool IsAcceptedCharacter(char c) { return tui::IsFieldCharacter(static_cast<uint8_t>(c)); }

namespace {
// N is deduced from the field, so one function serves fields of different capacities. The work is
// done on a string copy, and the field changes only at the final assign.
template <std::size_t N>
void UpperCaseText(puzzle::FixedText<N>& text) {
  std::string s = text.str();
  tui::UpperCase(s);
  text.assign(s);
}
}  // namespace

// The acrostic's description is not among these fields, so it keeps the case in which it was
// typed.
void UpperCaseEntries(puzzle::WorkRecord& work) {
  UpperCaseText(work.quoteLine1);
  UpperCaseText(work.quoteLine2);
  for (auto& line : work.layoutLines) UpperCaseText(line);
  UpperCaseText(work.hiddenPhrase);
}

void UpperCaseEntries() { UpperCaseEntries(puzzle::WorkRecordBuffer()); }

}  // namespace oq::creator
