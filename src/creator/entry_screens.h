// The screens on which the author types one acrostic: the quotation and its
// description on the first, the hidden phrase and the completion sentence on
// the second, under the laid-out grid; the two-row message area that refuses
// an entry; the footer of both. What each field's text becomes in the working
// record is entry_rules.h's; the order of the screens is creator_flow.h's.
#pragma once

#include <cstdint>
#include <string>

namespace oq::creator {

// Each works on the creator's WorkRecord buffer and returns with `key`
// holding 27 when the author pressed Esc (the caller stops there), 196 after
// F10.
void EnterQuotation(uint8_t& key);
void EnterDescription(uint8_t& key);
// Expects the grid drawn with its letters in place and the shared acrostic
// record copied from the working record.
void EnterHiddenPhrase(uint8_t& key);
void EnterCompletionSentence(uint8_t& key);

// Shows the message of code 1 to 4 in the message area (rows 21 and 22) and
// returns once a key was pressed; that key is thrown away.
void ShowEntryError(int code);
// The same for a message of the creator's own (at most 76 characters).
void ShowEntryMessage(const std::string& message);

// The footer on rows 24 and 25: F10 and Esc, and the accepted characters.
void DrawEntryFooter();

// Sleeps until a key is waiting, without reading it; mouse input does not
// end the wait, and a button pressed during it is forgotten.
void WaitUntilKeyWaiting();

}  // namespace oq::creator
