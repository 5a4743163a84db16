// What the entry screens accept and the messages with which they refuse.
// The fields themselves are the line editor's (tui/line_editor.h); the
// quotation layout (quotation_layout.h) returns codes 1 to 3, and code 4 is
// the blank-field refusal shared by every field that must not be left empty.
#pragma once

#include <string>

#include "puzzle/work_record.h"

namespace oq::creator {

// Codes of ShowEntryError.
constexpr int kEntryTooShort = 1;
constexpr int kEntryTooManySpaces = 2;
constexpr int kEntryWillNotLineUp = 3;
constexpr int kEntryBlankLine = 4;

constexpr const char kMessageTooShort[] = "The Quotation is too short. The minimum is 31 letters.";
constexpr const char kMessageTooManySpaces[] =
    "The Acrostic has too many spaces. Try again or press Esc";
constexpr const char kMessageWillNotLineUp[] =
    "The Acrostic will not line up correctly. Try again or press Esc";
constexpr const char kMessageBlankLine[] =
    "This line is used in the final Acrostic and cannot be left blank.";

// The message of code 1 to 4; an empty text for any other code.
std::string EntryMessage(int code);

// The characters a field takes (tui::IsFieldCharacter): space ! ' - . ?
// A-Z a-z. Every other character key is ignored by the line editor.
bool IsAcceptedCharacter(char c);

// Upper-cases both quotation lines, all four layout lines and the hidden
// phrase in place. The layout works on the text as typed, so this runs only
// once the layout has succeeded, before any cell is built from the lines.
void UpperCaseEntries(puzzle::WorkRecord& work);
void UpperCaseEntries();  // on the creator's WorkRecord buffer

}  // namespace oq::creator
