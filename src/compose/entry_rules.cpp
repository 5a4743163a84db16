// Accepted characters, entry messages, the upper-casing of the entries and
// the steps from typed fields to the working record.
#include "compose/entry_rules.h"

#include <cstddef>
#include <cstdint>

#include "compose/column_pools.h"
#include "compose/quotation_layout.h"
#include "puzzle/work_file.h"
#include "text/text_helpers.h"

namespace oq::compose {

std::string EntryMessage(int code) {
  switch (code) {
    // AcceptQuotation passes the layout's code on untranslated, so the kEntry values 1 to 3 must
    // stay equal to the matching kLayout ones.
    case kEntryTooShort: return kMessageTooShort;
    case kEntryTooManySpaces: return kMessageTooManySpaces;
    case kEntryWillNotLineUp: return kMessageWillNotLineUp;
    case kEntryBlankLine: return kMessageBlankLine;
    default: return std::string();
  }
}

// Plain char may be signed; the cast keeps a byte above 127 from arriving as a negative number.
bool IsAcceptedCharacter(char c) { return text::IsFieldCharacter(static_cast<uint8_t>(c)); }

namespace {
// A template on the capacity, because the quotation lines, the layout lines and the hidden phrase
// are fixed texts of different sizes.
template <std::size_t N>
void UpperCaseText(puzzle::FixedText<N>& text) {
  std::string s = text.str();
  text::UpperCase(s);
  text.assign(s);
}
}  // namespace

void UpperCaseEntries(puzzle::WorkRecord& work) {
  UpperCaseText(work.quoteLine1);
  UpperCaseText(work.quoteLine2);
  for (auto& line : work.layoutLines) UpperCaseText(line);
  UpperCaseText(work.hiddenPhrase);
}

void UpperCaseEntries() { UpperCaseEntries(puzzle::WorkRecordBuffer()); }

int AcceptQuotation(puzzle::WorkRecord& work, const std::string& line1, const std::string& line2) {
  // The quotation screen hands over its two 50-character fields as they
  // stand, so the bytes past each trimmed line are those spaces.
  constexpr int kFieldWidth = static_cast<int>(decltype(work.quoteLine1)::kCapacity);
  work.quoteLine1.assign(text::PadRight(line1, kFieldWidth, ' '));
  work.quoteLine2.assign(text::PadRight(line2, kFieldWidth, ' '));
  int code = LayoutQuotation(work);
  // A refusal leaves the typed lines in the record, trimmed but not upper-cased.
  if (code != kLayoutDone) return code;
  work.quoteLine1.assign(text::TrimRight(work.quoteLine1.str(), ' '));
  work.quoteLine2.assign(text::TrimRight(work.quoteLine2.str(), ' '));
  UpperCaseEntries(work);
  return code;
}

void AcceptDescription(puzzle::WorkRecord& work, const std::string& field) {
  work.acrostic.description.assign(text::TrimRight(field, ' '));
}

// Punctuation counts as well, since it takes a square of its own: "DON'T GO" gives 7.
int CountPhraseLetters(const std::string& phrase) {
  int n = 0;
  for (char c : phrase)
    if (c != ' ') ++n;
  return n;
}

bool PhraseUsesUpBlanks(const puzzle::WorkRecord& work, const std::string& phrase) {
  // Spaces are not counted, so the field may be passed padded or trimmed with the same answer.
  return CountPhraseLetters(phrase) == BlankCount(work);
}

void AcceptHiddenPhrase(puzzle::WorkRecord& work, const std::string& field) {
  // Only the right end is trimmed, so a leading run shrinks to one space: "  GO  NOW " becomes "
  // GO NOW".
  std::string phrase = text::CollapseRuns(text::TrimRight(field, ' '), ' ');
  work.hiddenPhrase.assign(phrase);
  // Read back so that the upper-casing works on the phrase as the record holds it.
  phrase = work.hiddenPhrase.str();
  text::UpperCase(phrase);
  work.hiddenPhrase.assign(phrase);
}

void AcceptCompletionSentence(puzzle::WorkRecord& work, const std::string& field) {
  work.acrostic.completionSentence.assign(text::TrimRight(field, ' '));
}

void FinishAcrostic(puzzle::WorkRecord& work) {
  // The pools draw on the program-wide generator, whose state runs on from one acrostic to the
  // next, so an extra call here would change the pools filled after it.
  FillColumnPools(work);
  BuildFillerRow(work);
}

}  // namespace oq::compose
