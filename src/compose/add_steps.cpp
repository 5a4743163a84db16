// The Add steps on one acrostic's fields, in the order of the entry screens.
#include "compose/add_steps.h"

#include "compose/column_pools.h"
#include "compose/entry_rules.h"
#include "compose/quotation_layout.h"
#include "text/text_helpers.h"

namespace oq::compose {

int LayOutLines(const std::string& line1, const std::string& line2, puzzle::WorkRecord& work) {
  return AcceptQuotation(work, line1, line2);
}

bool ComposeEntry(const EntryFields& fields, puzzle::WorkRecord& work, EntryRefusal& refusal) {
  // The quotation goes first because BuildGridCells reads the rows, columns and layout lines of a
  // finished layout. Any code but kLayoutDone ends the Add with that code's message.
  int code = AcceptQuotation(work, fields.quoteLine1, fields.quoteLine2);
  if (code != kLayoutDone) {
    refusal = {EntryField::kQuotation, EntryMessage(code)};
    return false;
  }

  if (text::IsBlank(fields.description)) {
    refusal = {EntryField::kDescription, kMessageBlankLine};
    return false;
  }
  AcceptDescription(work, fields.description);

  BuildGridCells(work);

  // Checked before AcceptHiddenPhrase, so a phrase that does not fit is refused without being
  // stored by it. Both counts go into the message: one letter against two blanks reads "has 1
  // letter but the grid has 2 blank squares".
  if (!PhraseUsesUpBlanks(work, fields.phrase)) {
    const int blanks = BlankCount(work);
    const int letters = CountPhraseLetters(fields.phrase);
    refusal = {EntryField::kPhrase, "the hidden phrase has " + std::to_string(letters) +
                                        (letters == 1 ? " letter" : " letters") + " but the grid has " +
                                        std::to_string(blanks) +
                                        (blanks == 1 ? " blank square" : " blank squares")};
    return false;
  }
  AcceptHiddenPhrase(work, fields.phrase);

  if (text::IsBlank(fields.sentence)) {
    refusal = {EntryField::kSentence, kMessageBlankLine};
    return false;
  }
  AcceptCompletionSentence(work, fields.sentence);

  // Reached only when all four fields have been accepted, so a refused entry draws no number from
  // the generator and leaves later acrostics' pool orders unaffected.
  FinishAcrostic(work);
  return true;
}

}  // namespace oq::compose
