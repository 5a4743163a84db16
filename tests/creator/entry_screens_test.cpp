// The entry screens through the headless console: their fixed texts and
// fields, the refusals and the key that removes a message, the hidden
// phrase's counter and lock, and what each field leaves in the working
// record.
#include "creator/entry_screens.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "creator/creator_flow.h"
#include "compose/entry_rules.h"
#include "compose/quotation_layout.h"
#include "creator_fixture.h"
#include "tui/keyboard.h"
#include "tui/line_editor.h"
#include "text/text_helpers.h"

namespace oq::creator {
namespace {

using testing::CreatorTest;
using testing::kBlackOnCyan;
using testing::kBlueOnBlue;
using testing::kBs;
using testing::kEnter;
using testing::kEsc;
using testing::kF10;
using testing::kYellowOnBlue;
using testing::kYellowOnRed;

// 3 rows, 13 blank squares.
constexpr char kQuote13[] = "AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHH IIII JJJJ KKKK";
// 3 rows, 10 columns, no blank square.
constexpr char kQuoteNoBlanks[] = "ABCDEFGHIJ KLMNOPQRST UVWXYZABCD";
// 3 rows, exactly 30 blank squares (two typed lines).
constexpr char kQuote30a[] = "HEG HG FAF HAHB DB EF ADF G H AHGB B E ADA B FH";
constexpr char kQuote30b[] = "FAD D CFHG EE CF DFEF EF";

class EntryScreensTest : public CreatorTest {
 protected:
  puzzle::WorkRecord& Work() { return puzzle::WorkRecordBuffer(); }
  // Quotation and description typed and accepted; the second screen waits.
  void TypeFirstScreen(const std::string& line1, const std::string& line2 = "",
                       const std::string& description = "A clue") {
    Type(line1);
    Key(kEnter);
    Field(line2);
    Field(description);
  }
};

TEST_F(EntryScreensTest, QuotationScreenTextsFieldsAndFooter) {
  uint8_t key = ' ';
  EXPECT_FALSE(RunUntilIdle([&] { EnterQuotation(key); }));
  EXPECT_NE(Text(1, 1, 80).find(" ENTER THE QUOTATION "), std::string::npos);
  EXPECT_EQ(Text(18, 6, 52), "Enter the Quotation to be converted to an Acrostic, ");
  const std::string second = " then enter a description which provides a clue.";
  EXPECT_EQ(Text(18, 7, static_cast<int>(second.size())), second);
  EXPECT_EQ(Text(6, 10, 12), "Quotation : ");
  EXPECT_EQ(Attrs(18, 6, 52), Attr(kYellowOnBlue, 52));
  for (int row : {10, 12}) {
    EXPECT_EQ(Text(19, row, 50), std::string(50, ' '));
    EXPECT_EQ(Attrs(19, row, 50), Attr(kBlackOnCyan, 50));
  }
  EXPECT_EQ(Text(1, 24, 80),
            "          F10 to save and continue          Esc to exit without saving          ");
  EXPECT_EQ(Text(1, 25, 80),
            "                Acceptable Characters are  A thru Z  '  .  ?  -                 ");
  EXPECT_EQ(Attrs(1, 24, 80), Attr(kBlackOnCyan, 80));
  EXPECT_EQ(Attrs(1, 25, 80), Attr(kBlackOnCyan, 80));
  EXPECT_EQ(console.CursorColumn(), 19);
  EXPECT_EQ(console.CursorRow(), 10);
}

TEST_F(EntryScreensTest, F10InLineOneAcceptsBothAndEnterInLineTwoGoesBack) {
  // Line 2 first through Enter; Enter there returns to line 1, whose text is
  // then overwritten from its start; F10 there ends both lines.
  Type("XXXX");
  Key(kEnter);
  Type("IIII JJJJ KKKK");
  Key(kEnter);
  Type("AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHH");
  Key(kF10);
  uint8_t key = ' ';
  EnterQuotation(key);
  EXPECT_EQ(key, kF10);
  EXPECT_EQ(Work().quoteLine1.str(), "AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHH");
  EXPECT_EQ(Work().quoteLine2.str(), "IIII JJJJ KKKK");
  EXPECT_EQ(Work().acrostic.rows, 3);
}

TEST_F(EntryScreensTest, RefusedQuotationKeepsTheTextAndSwallowsTheKey) {
  struct Refusal {
    const char* line1;
    const char* line2;
    int code;
  };
  const Refusal refusals[] = {
      {"SHORT ONE", "", compose::kEntryTooShort},
      {"A B C D E F G H I J K L M N O P Q R S T U V W X Y", "Z A B C D E F G", compose::kEntryTooManySpaces},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOP", "", compose::kEntryWillNotLineUp},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.code);
    Work() = puzzle::WorkRecord{};
    Type(r.line1);
    Key(kEnter);
    Type(r.line2);
    Key(kF10);
    const int64_t message = Mark();
    // The key that removes the message must not reach line 1, where the
    // author is put back with both lines as typed.
    Key('Z');
    const int64_t back = Mark();
    Key(kEsc);
    uint8_t key = ' ';
    EnterQuotation(key);
    EXPECT_EQ(key, kEsc);
    EXPECT_EQ(SeenText(message, 3, 21, 76), text::PadCenter(compose::EntryMessage(r.code), 76, ' '));
    EXPECT_EQ(SeenText(message, 3, 22, 76), text::PadCenter("Press any key to continue.", 76, ' '));
    EXPECT_EQ(SeenAttrs(message, 3, 21, 76), Attr(kYellowOnRed, 76));
    EXPECT_EQ(SeenAttrs(message, 3, 22, 76), Attr(kYellowOnRed, 76));
    // Removed: spaces in blue on blue, not the text in the background's colour.
    EXPECT_EQ(SeenAttrs(back, 3, 21, 76), Attr(kBlueOnBlue, 76));
    EXPECT_EQ(SeenAttrs(back, 3, 22, 76), Attr(kBlueOnBlue, 76));
    EXPECT_EQ(SeenText(back, 3, 21, 76), std::string(76, ' '));
    EXPECT_EQ(SeenText(back, 3, 22, 76), std::string(76, ' '));
    EXPECT_EQ(SeenText(back, 19, 10, 50), text::PadRight(r.line1, 50, ' '));
    EXPECT_EQ(SeenText(back, 19, 12, 50), text::PadRight(r.line2, 50, ' '));
    EXPECT_EQ(Seen(back).CursorColumn(), 19);
    EXPECT_EQ(Seen(back).CursorRow(), 10);
  }
}

// A button pressed while a message waits for a key ends nothing, and is not
// left for the screen that follows: the code read next is the next key's.
TEST_F(EntryScreensTest, AClickWhileAMessageWaitsIsForgotten) {
  console.SetMousePresent(true);
  tui::InitKeysAndMouse();
  for (platform::MouseButton button : {platform::kLeftButton, platform::kRightButton}) {
    SCOPED_TRACE(button == platform::kLeftButton ? "left" : "right");
    console.Click(button, at_ += 10);
    Key('a');  // ends the message
    Key('b');
    ShowEntryMessage("Something to read.");
    EXPECT_EQ(console.NowMs(), at_ - 10) << "the click ended the wait";
    EXPECT_EQ(tui::GetKey(), 'b');
  }
  console.SetMousePresent(false);
}

TEST_F(EntryScreensTest, CaseOfQuotationAndDescription) {
  TypeFirstScreen("aaaa bbbb cccc dddd eeee ffff gggg hhhh", "iiii jjjj kkkk", "Four letters each");
  uint8_t key = ' ';
  EnterQuotation(key);
  EnterDescription(key);
  EXPECT_EQ(Work().quoteLine1.str(), "AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHH");
  EXPECT_EQ(Work().layoutLines[0].str(), "AAAA BBBB CCCC DDDD");
  EXPECT_EQ(Work().acrostic.description.str(), "Four letters each");
}

TEST_F(EntryScreensTest, BlankDescriptionIsRefusedUntilOneIsTyped) {
  Work().quoteLine1.assign("AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHH");
  Work().quoteLine2.assign("IIII JJJJ KKKK");
  Key(kF10);  // the stored quotation as it is
  Field("   ");
  const int64_t message = Mark();
  Key('Q');
  const int64_t back = Mark();
  Field("Now a clue  ");
  uint8_t key = ' ';
  EnterQuotation(key);
  EnterDescription(key);
  EXPECT_EQ(key, kF10);
  EXPECT_EQ(SeenText(message, 4, 14, 14), "Description : ");
  EXPECT_EQ(SeenAttrs(message, 4, 14, 14), Attr(kYellowOnBlue, 14));
  EXPECT_EQ(SeenText(message, 3, 21, 76), text::PadCenter(compose::kMessageBlankLine, 76, ' '));
  EXPECT_EQ(SeenText(back, 19, 14, 50), std::string(50, ' '));
  EXPECT_EQ(Work().acrostic.description.str(), "Now a clue");
}

// The second screen of an acrostic with 13 blank squares, from the key that
// leaves the laid-out grid to the saved acrostic.
TEST_F(EntryScreensTest, PhraseAndSentenceScreen) {
  TypeFirstScreen("AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHH", "IIII JJJJ KKKK");
  const int64_t laidOut = Mark();
  Key(' ');
  const int64_t phraseStart = Mark();
  Type("ABCDEFGHIJKL");  // one short
  const int64_t oneLeft = Mark();
  Key(kEnter);           // refused without a word: the field starts again
  const int64_t again = Mark();
  Type("ABC DEFGHIJKLMZ");  // Z finds nothing left to take
  const int64_t full = Mark();
  Key(kBs);  // gives M's count back
  Type("Y");
  const int64_t retyped = Mark();
  Key(kEnter);
  const int64_t sentence = Mark();
  Key(kF10);  // blank
  const int64_t message = Mark();
  Key('X');
  const int64_t sentenceAgain = Mark();
  Field("spell it out.");
  Type("S");

  EXPECT_EQ(ComposeAcrostic(), kF10);

  // R = 3: the grid with its letters, then as the player first sees it.
  EXPECT_EQ(SeenText(laidOut, 28, 12, 25), "Press any key to continue");
  EXPECT_EQ(SeenAttrs(laidOut, 28, 12, 25), Attr(kYellowOnBlue, 25));
  const puzzle::Cell& a = Work().acrostic.cell(1, 1);
  const puzzle::Cell& blank = Work().acrostic.cell(5, 1);
  EXPECT_EQ(Seen(laidOut).Char(a.screenColumn, a.screenRow), 'A');
  EXPECT_EQ(Seen(laidOut).Char(blank.screenColumn, blank.screenRow), 219);
  EXPECT_EQ(Seen(phraseStart).Char(a.screenColumn, a.screenRow), ' ');
  EXPECT_EQ(Seen(phraseStart).Char(blank.screenColumn, blank.screenRow), 219);
  EXPECT_EQ(SeenText(phraseStart, 15, 12, 55), "Now enter a phrase to use up the blanks in the Acrostic");
  EXPECT_EQ(SeenText(phraseStart, 20, 14, 17), "Letters left = 13");
  EXPECT_EQ(SeenText(phraseStart, 20, 15, 38), std::string(38, ' '));
  EXPECT_EQ(SeenAttrs(phraseStart, 20, 15, 38), Attr(kBlackOnCyan, 38));
  EXPECT_EQ(Seen(phraseStart).CursorColumn(), 20);
  EXPECT_EQ(Seen(phraseStart).CursorRow(), 15);

  EXPECT_EQ(SeenText(oneLeft, 20, 14, 17), "Letters left =  1");
  EXPECT_EQ(SeenText(again, 20, 14, 17), "Letters left = 13");
  EXPECT_EQ(SeenText(again, 20, 15, 38), std::string(38, ' '));
  EXPECT_EQ(SeenText(full, 20, 14, 17), "Letters left =  0");
  EXPECT_EQ(SeenText(full, 20, 15, 16), "ABC DEFGHIJKLM  ");
  EXPECT_EQ(SeenText(retyped, 20, 15, 16), "ABC DEFGHIJKLY  ");
  EXPECT_EQ(Work().hiddenPhrase.str(), "ABCDEFGHIJKLY");  // spaces go with the pools

  EXPECT_EQ(SeenText(sentence, 6, 17, 72),
            "Now complete the sentence to help the player recognize the above phrase.");
  EXPECT_EQ(SeenText(sentence, 12, 19, 58), "Complete the Acrostic by choosing letters from the columns");
  EXPECT_EQ(SeenAttrs(sentence, 12, 19, 58), Attr(0x1F, 58));
  EXPECT_EQ(SeenText(sentence, 12, 20, 58), "directly underneath. The letters which are left over will ");
  EXPECT_EQ(SeenAttrs(sentence, 12, 21, 50), Attr(kBlackOnCyan, 50));
  EXPECT_EQ(SeenText(message, 3, 21, 76), text::PadCenter(compose::kMessageBlankLine, 76, ' '));
  // The message covered the field's row; all three lines are back, empty.
  EXPECT_EQ(SeenText(sentenceAgain, 12, 21, 50), std::string(50, ' '));
  EXPECT_EQ(SeenAttrs(sentenceAgain, 12, 21, 50), Attr(kBlackOnCyan, 50));
  EXPECT_EQ(SeenText(sentenceAgain, 12, 20, 20), "directly underneath.");
  EXPECT_EQ(Work().acrostic.completionSentence.str(), "spell it out.");

  // Saved: the finished acrostic, solved, over the save menu.
  EXPECT_EQ(Text(25, 24, 6), " Save ");
  EXPECT_EQ(Work().acrostic.fillerCount, 13);
}

TEST_F(EntryScreensTest, LockedFieldRefusesALetterOverTheLastOne) {
  TypeFirstScreen("AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHH", "IIII JJJJ KKKK");
  Key(' ');
  Type("A" + std::string(36, ' ') + "BC");
  const int64_t last = Mark();
  Key(kEnter);  // 11 left: refused
  const int64_t again = Mark();
  Key(kEsc);
  EXPECT_EQ(ComposeAcrostic(), kEsc);
  EXPECT_EQ(SeenText(last, 20, 15, 38), "A" + std::string(36, ' ') + "B");
  EXPECT_EQ(SeenText(last, 20, 14, 17), "Letters left = 11");
  EXPECT_EQ(SeenText(again, 20, 14, 17), "Letters left = 13");
}

TEST_F(EntryScreensTest, ThirtyBlanksShowTheCountFromTheFirstLetter) {
  TypeFirstScreen(kQuote30a, kQuote30b);
  Key(' ');
  const int64_t start = Mark();
  Key('P');
  const int64_t typed = Mark();
  Key(kEsc);
  EXPECT_EQ(ComposeAcrostic(), kEsc);
  EXPECT_EQ(compose::BlankCount(Work()), 30);
  EXPECT_EQ(SeenText(start, 20, 14, 23), std::string(23, ' '));
  EXPECT_EQ(SeenText(typed, 20, 14, 17), "Letters left = 29");
}

TEST_F(EntryScreensTest, GridWithoutBlanksTakesAnEmptyPhrase) {
  TypeFirstScreen(kQuoteNoBlanks);
  Key(' ');
  Type("X ");
  const int64_t typed = Mark();
  Key(kEnter);
  Field("are none.");
  Type("S");
  EXPECT_EQ(ComposeAcrostic(), kF10);
  EXPECT_EQ(SeenText(typed, 20, 15, 38), std::string(38, ' '));
  EXPECT_EQ(SeenText(typed, 20, 14, 17), "Letters left =  0");
  EXPECT_EQ(Work().hiddenPhrase.str(), "");
  EXPECT_EQ(Work().acrostic.fillerCount, 0);
}

}  // namespace
}  // namespace oq::creator
