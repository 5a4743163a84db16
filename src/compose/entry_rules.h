// What the entry screens accept, the messages with which they refuse, and the
// steps that turn what was typed into the working record. The entry screens
// (creator/entry_screens.h) and oquilane-make (compose/add_steps.h) both go
// through these steps, so the two ways of authoring write the same bytes. The
// fields themselves are the line editor's (tui/line_editor.h), whose character
// class is text::IsFieldCharacter; the quotation layout
// (quotation_layout.h) returns codes 1 to 3, and code 4 is the blank-field
// refusal shared by every field that must not be left empty.
#pragma once

#include <string>

#include "puzzle/work_record.h"

namespace oq::compose {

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

// The characters a field takes (text::IsFieldCharacter): space ! ' - . ?
// A-Z a-z. Every other character key is ignored by the line editor.
bool IsAcceptedCharacter(char c);

// Upper-cases both quotation lines, all four layout lines and the hidden
// phrase in place. The layout works on the text as typed, so this runs only
// once the layout has succeeded, before any cell is built from the lines.
void UpperCaseEntries(puzzle::WorkRecord& work);
void UpperCaseEntries();  // on the creator's WorkRecord buffer

// The steps of one acrostic, in the order the entry screens take them.
//
// The two quotation lines as the fields hold them (up to 50 characters each,
// padded or not): laid out; on code 0 the lines are stored without trailing
// spaces and the entries upper-cased. Any other code is the refusal's.
int AcceptQuotation(puzzle::WorkRecord& work, const std::string& line1, const std::string& line2);
// The description field without its trailing spaces. The caller refuses a
// blank one first.
void AcceptDescription(puzzle::WorkRecord& work, const std::string& field);
// Letters (everything but spaces) in a hidden phrase.
int CountPhraseLetters(const std::string& phrase);
// Whether the phrase's letters number exactly the grid's blank squares; the
// grid must be laid out.
bool PhraseUsesUpBlanks(const puzzle::WorkRecord& work, const std::string& phrase);
// The hidden phrase without trailing spaces, runs of spaces made one, in
// upper case.
void AcceptHiddenPhrase(puzzle::WorkRecord& work, const std::string& field);
// The completion sentence without its trailing spaces.
void AcceptCompletionSentence(puzzle::WorkRecord& work, const std::string& field);
// The column pools and the filler row from the accepted entries: the
// acrostic as the player gets it.
void FinishAcrostic(puzzle::WorkRecord& work);

}  // namespace oq::compose
