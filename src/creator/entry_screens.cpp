// The entry screens' layout and key loops. Every field goes through the line
// editor; each screen sets the shared key variable to a space before a field
// so that only Esc or F10 in this field ends it.
#include "creator/entry_screens.h"

#include "compose/entry_rules.h"
#include "compose/quotation_layout.h"
#include "platform/console.h"
#include "puzzle/record_format.h"
#include "puzzle/work_file.h"
#include "tui/board.h"
#include "tui/common.h"
#include "tui/cursor.h"
#include "tui/keyboard.h"
#include "tui/line_editor.h"
#include "tui/screen_writer.h"
#include "text/text_helpers.h"
#include "tui/colours.h"

namespace oq::creator {

namespace {

using tui::kBlack;
using tui::kBlue;
using tui::kCyan;
using tui::kRed;
using tui::kWhite;
using tui::kYellow;
namespace format = puzzle::format;
constexpr int kMessageRow = 21;
constexpr int kMessageWidth = 76;  // from column 3

// The fields that are typed freely: Enter and the arrows stay in the field,
// only Esc and F10 leave it.
void EditUntilEscOrF10(std::string& field, int column, int row, uint8_t& key) {
  do {
    int16_t counter = -1;
    tui::EditLine(field, column, row, key, counter, false);
  } while (key != tui::kKeyEsc && key != tui::kKeyF10);
}

int Rows() { return puzzle::WorkRecordBuffer().acrostic.rows; }

}  // namespace

void WaitUntilKeyWaiting() {
  auto& console = platform::TheConsole();
  tui::CursorHiddenWhileWaiting noCursor;
  while (!console.KeyWaiting()) console.WaitForInput();
  // A button pressed meanwhile did not end the wait, and must not act on
  // the screen that follows either.
  tui::MouseReset();
}

void ShowEntryMessage(const std::string& message) {
  const std::string text = text::PadCenter(message, kMessageWidth, ' ');
  const std::string prompt = text::PadCenter("Press any key to continue.", kMessageWidth, ' ');
  tui::ShowTextAt(3, kMessageRow, kYellow, kRed, text);
  tui::ShowTextAt(3, kMessageRow + 1, kYellow, kRed, prompt);
  tui::FlushKeyboard();
  WaitUntilKeyWaiting();
  tui::FlushKeyboard();
  // Spaces in blue on blue: the text written again in the background's
  // colour would still be there for a monochrome terminal, a copy and paste
  // or a screen reader.
  tui::ClearArea(3, kMessageRow, 3 + kMessageWidth - 1, kMessageRow + 1, kBlue, kBlue);
}

void ShowEntryError(int code) { ShowEntryMessage(compose::EntryMessage(code)); }

void DrawEntryFooter() {
  tui::ShowTextAt(1, 24, kBlack, kCyan,
                  text::PadCenter("F10 to save and continue          Esc to exit without saving", 80, ' '));
  tui::ShowTextAt(1, 25, kBlack, kCyan,
                  text::PadCenter("Acceptable Characters are  A thru Z  '  .  ?  -", 80, ' '));
}

void EnterQuotation(uint8_t& key) {
  puzzle::WorkRecord& work = puzzle::WorkRecordBuffer();
  tui::DrawTitleFrame(" ENTER THE QUOTATION ", tui::kFrameToRow23, tui::kPlainInside);
  DrawEntryFooter();
  std::string line1 = text::PadRight(work.quoteLine1.str(), format::kQuoteLineLength, ' ');
  std::string line2 = text::PadRight(work.quoteLine2.str(), format::kQuoteLineLength, ' ');
  tui::ShowTextAt(18, 6, kYellow, kBlue, "Enter the Quotation to be converted to an Acrostic, ");
  tui::ShowTextAt(18, 7, kYellow, kBlue, " then enter a description which provides a clue.");
  tui::ShowTextAt(6, 10, kYellow, kBlue, "Quotation : ");
  tui::ShowTextAt(19, 10, kBlack, kCyan, line1);
  tui::ShowTextAt(19, 12, kBlack, kCyan, line2);

  for (;;) {
    tui::SetTextColors(kBlack, kCyan);
    key = tui::kKeySpace;
    // Enter and the arrows take the author from one line to the other; F10
    // in line 1 ends line 2 at once as well.
    do {
      int16_t counter = -1;
      tui::EditLine(line1, 19, 10, key, counter, false);
      if (key == tui::kKeyEsc) return;
      counter = -1;
      tui::EditLine(line2, 19, 12, key, counter, false);
    } while (key != tui::kKeyEsc && key != tui::kKeyF10);
    if (key == tui::kKeyEsc) return;
    int code = compose::AcceptQuotation(work, line1, line2);
    if (code == compose::kLayoutDone) return;
    ShowEntryError(code);
  }
}

void EnterDescription(uint8_t& key) {
  puzzle::WorkRecord& work = puzzle::WorkRecordBuffer();
  tui::ShowTextAt(4, 14, kYellow, kBlue, "Description : ");
  tui::ShowTextAt(19, 14, kBlack, kCyan, text::RepeatChar(' ', format::kDescriptionLength));
  std::string field = text::PadRight(work.acrostic.description.str(), format::kDescriptionLength, ' ');
  for (;;) {
    tui::SetTextColors(kBlack, kCyan);
    key = tui::kKeySpace;
    EditUntilEscOrF10(field, 19, 14, key);
    if (key == tui::kKeyEsc) return;
    if (!text::IsBlank(field)) break;
    ShowEntryError(compose::kEntryBlankLine);
  }
  compose::AcceptDescription(work, field);
}

void EnterHiddenPhrase(uint8_t& key) {
  puzzle::WorkRecord& work = puzzle::WorkRecordBuffer();
  const int r = Rows();
  tui::ShowTextAt(28, 2 * r + 6, kYellow, kBlue, "Press any key to continue");
  WaitUntilKeyWaiting();
  tui::FlushKeyboard();
  tui::DrawGrid();
  tui::ShowTextAt(15, 2 * r + 6, kYellow, kBlue, "Now enter a phrase to use up the blanks in the Acrostic");

  const int fieldRow = 2 * r + 9;
  for (bool again = false;; again = true) {
    int16_t counter = compose::BlankCount(work);
    // A fresh try starts without the last try's count on the screen; the
    // editor shows the new one as soon as it is below 30.
    if (again) tui::ClearArea(20, fieldRow - 1, 42, fieldRow - 1, kBlue, kBlue);
    std::string field = text::RepeatChar(' ', format::kHiddenPhraseLength);
    tui::SetTextColors(kBlack, kCyan);
    tui::ShowTextAt(20, fieldRow, kBlack, kCyan, field);
    key = tui::kKeySpace;
    tui::EditLine(field, 20, fieldRow, key, counter, true);
    if (key == tui::kKeyEsc) return;
    // The locked field refuses a character on a last cell that is taken, so
    // the counter is the blanks less the letters in the field; the letters
    // are counted all the same, since only they fill the pools.
    if (counter == 0 && compose::PhraseUsesUpBlanks(work, field)) {
      compose::AcceptHiddenPhrase(work, field);
      return;
    }
  }
}

void EnterCompletionSentence(uint8_t& key) {
  puzzle::WorkRecord& work = puzzle::WorkRecordBuffer();
  const int r = Rows();
  const int d = r == 3 ? 13 : 12;
  tui::ShowTextAt(6, 2 * r + 11, kYellow, kBlue,
                  "Now complete the sentence to help the player recognize the above phrase.");
  for (;;) {
    // Drawn on every pass: the message area may have covered these rows.
    tui::ShowTextAt(12, 2 * r + d, kWhite, kBlue, puzzle::kCompletionLine1);
    tui::ShowTextAt(12, 2 * r + d + 1, kWhite, kBlue, puzzle::kCompletionLine2);
    std::string field = text::RepeatChar(' ', format::kSentenceLength);
    tui::ShowTextAt(12, 2 * r + d + 2, kBlack, kCyan, field);
    tui::SetTextColors(kBlack, kCyan);
    key = tui::kKeySpace;
    EditUntilEscOrF10(field, 12, 2 * r + d + 2, key);
    if (key == tui::kKeyEsc) return;
    compose::AcceptCompletionSentence(work, field);
    if (!text::IsBlank(field)) return;
    ShowEntryError(compose::kEntryBlankLine);
  }
}

}  // namespace oq::creator
