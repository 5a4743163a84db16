// The creator's run through the headless console on real files: the file
// name box, the author's name, Add, View with Edit and Delete, Quit with its
// compaction and build, damaged working files, and the byte identity of a
// typed-in file with oquilane-make's.
#include "creator/creator_flow.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "compose/entry_rules.h"
#include "make/make_tool.h"
#include "creator_fixture.h"
#include "platform/files/file_size_signal.h"
#include "platform/files/temporary_files.h"
#include "platform/runtime_error.h"
#include "support/faulty_files.h"
#include "support/file_size_limit.h"
#include "puzzle/work_record.h"
#include "text/text_helpers.h"

namespace oq::creator {
namespace {

using oq::testing::ReadFileBytes;
using puzzle::WorkRecord;
using testing::CreatorTest;
using testing::Entry;
using testing::kBlackOnCyan;
using testing::kBs;
using testing::kEnter;
using testing::kEsc;
using testing::kF10;
using testing::kYellowOnRed;
using testing::WorkRecords;

constexpr std::size_t kWorkSize = puzzle::format::kWorkSize;
// A puzzle file holds one record for the header and one for each acrostic, so two acrostics make 3
// * kPuzzleSize bytes.
constexpr std::size_t kPuzzleSize = puzzle::format::kAcrosticSize;
constexpr uint8_t kDown = tui::kKeyDown;

const make::MakeEntry kStitch = Entry("A stitch in time saves nine men", "An old saying", "proverbs",
                                "form a word for old sayings.");
const make::MakeEntry kLetters = Entry("AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHH IIII JJJJ KKKK", "Four of each",
                                 "ABCDEFGHIJKLM", "run through the alphabet.");
const make::MakeEntry kWorld = Entry("All the world's a stage and all the men and women merely players",
                               "Life as a play", "BARD IN AS YOU LIKE IT", "name the play.");

class CreatorFlowTest : public CreatorTest {
 protected:
  // The name box and the author's name, as they stand, accepted.
  void OpenPuz() {
    Type("PUZ");
    Key(kEnter);
    Key(kF10);
  }
  void Pause(int ms) { at_ += ms; }
};

TEST_F(CreatorFlowTest, NameBoxWithoutWorkingFilesGoesBackOnEnter) {
  // Mark is taken before the key it belongs to. It gives the time that key will have, so the
  // checks after the run read the screen on which the key was pressed.
  const int64_t box = Mark();
  Key(kEnter);
  RunCreator();
  EXPECT_EQ(SeenText(box, 21, 11, 19), "  Enter filename : ");
  EXPECT_EQ(SeenText(box, 23, 13, 30), "    or press <ENTER> to Return");
  EXPECT_EQ(SeenAttrs(box, 20, 10, 41), Attr(0x70, 41));
  EXPECT_EQ(SeenAttrs(box, 21, 12, 39), Attr(0x70, 39));
  EXPECT_EQ(Seen(box).Char(20, 10), 201);  // double frame
  // The prompt takes 19 columns from 21, that is 21 to 39, so the input begins at 40.
  EXPECT_EQ(Seen(box).CursorColumn(), 40);
  EXPECT_EQ(Seen(box).CursorRow(), 11);
  EXPECT_NE(SeenText(box, 1, 1, 80).find(kCreatorTitle), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty("."));
}

// Both runs use one console. The clock and the stored shots go on from the first run to the
// second, so a mark taken in either stays valid to the end of the test.
TEST_F(CreatorFlowTest, NameBoxOffersTheWorkingFiles) {
  MakeFiles({kStitch}, "OLD", "Ann Old");
  const auto before = ReadFileBytes("OLD.oqs");
  const int64_t box = Mark();
  Key(kEnter);
  const int64_t list = Mark();
  Key(kEsc);  // out of the list: back to the main menu
  RunCreator();
  EXPECT_EQ(SeenText(box, 23, 13, 31), " or press <ENTER> for directory");
  EXPECT_TRUE(SeenHas(list, "Files"));
  EXPECT_TRUE(SeenHas(list, "OLD"));

  // Chosen from the list, it opens with its author's name in the field.
  Key(kEnter);
  // The Enter before this one opens the list from an empty name; this one takes the highlighted
  // entry, and OLD is the only file there.
  Key(kEnter);
  const int64_t author = Mark();
  Key(kEsc);
  RunCreator();
  EXPECT_EQ(SeenText(author, 32, 13, 25), text::PadRight("Ann Old", 25, ' '));
  EXPECT_EQ(ReadFileBytes("OLD.oqs"), before);
}

TEST_F(CreatorFlowTest, TypedExtensionIsReplacedAndEscAtTheAuthorLeavesAHeader) {
  Type("puz.txt");
  Key(kEnter);
  const int64_t author = Mark();
  Key(kEsc);
  RunCreator();
  EXPECT_EQ(SeenText(author, 25, 10, 33), "Enter or edit the Author's name. ");
  EXPECT_EQ(SeenText(author, 23, 16, 36), "Press F10 to continue or Esc to quit");
  EXPECT_EQ(SeenText(author, 15, 13, 16), "Author's Name : ");
  // The coloured field is one column wider than the name: 26 columns from 31 to 56, with the 25
  // for the text from 32, where the cursor waits.
  EXPECT_EQ(SeenAttrs(author, 31, 13, 26), Attr(kBlackOnCyan, 26));
  EXPECT_EQ(Seen(author).CursorColumn(), 32);
  // The header record is on the disk as soon as the author box has been left, though no name was
  // accepted. It is all zeros, and the second run below shows that this reads back as an empty
  // name.
  EXPECT_EQ(ReadFileBytes("puz.oqs"), oq::testing::Bytes(kWorkSize, 0));
  EXPECT_FALSE(std::filesystem::exists("puz.txt"));

  // Opened again: the author's field is empty.
  Type("puz");
  Key(kEnter);
  const int64_t again = Mark();
  Key(kEsc);
  RunCreator();
  EXPECT_EQ(SeenText(again, 32, 13, 25), std::string(25, ' '));
}

TEST_F(CreatorFlowTest, NamesThatWouldLeaveTheFolderOrBeCutAreAskedAgain) {
  struct Refused {
    const char* typed;
    const char* reason;
  };
  const Refused refused[] = {
      {"../x", "A name may not contain \"/\"."},
      {"TWELVELETTER", "At most 11 characters before \".oqs\"."},
      {"*.oqs", "A name may not contain * or ?."},
      {".oqs", "The name needs letters before the dot."},
  };
  std::vector<int64_t> asked;
  for (const Refused& r : refused) {
    Type(r.typed);
    Key(kEnter);
    // Taken after the Enter, so it is the time of the first key of the next name. The screen then
    // shows the reason for the refusal and the emptied field, still in the same box.
    asked.push_back(Mark());
  }
  // Eleven characters are the longest name accepted, against the twelve refused above, and the
  // extension is replaced. The directory must end with this one entry, which shows that no refused
  // name created a file.
  Type("ELEVENCHARS.x");
  Key(kEnter);
  Key(kEsc);
  RunCreator();
  for (std::size_t i = 0; i < asked.size(); ++i) {
    SCOPED_TRACE(refused[i].typed);
    EXPECT_EQ(SeenText(asked[i], 21, 12, 39), text::PadCenter(refused[i].reason, 39, ' '));
    EXPECT_EQ(SeenText(asked[i], 40, 11, 19), std::string(19, ' '));
  }
  EXPECT_TRUE(std::filesystem::exists("ELEVENCHARS.oqs"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);
}

TEST_F(CreatorFlowTest, BlankAuthorIsRefusedAndTheNameReachesTheDisk) {
  Type("PUZ");
  Key(kEnter);
  Key(kF10);
  const int64_t message = Mark();
  // The message takes one key to go away and uses it up: the name checked below has no Z in it.
  Key('Z');
  Field("  Jo Quill  ");
  const int64_t list = Mark();
  Key('Q');
  RunCreator();
  EXPECT_EQ(SeenText(message, 3, 21, 76), text::PadCenter(compose::kMessageBlankLine, 76, ' '));
  // Blanks before the name are kept and those after it are dropped, so twelve typed characters
  // become ten.
  EXPECT_EQ(SeenText(list, 20, 11, 40), text::PadCenter("  Jo Quill", 40, ' '));
  EXPECT_EQ(puzzle::CurrentAuthorName(), "  Jo Quill");
  // Nothing was added: Quit removed the working file again.
  EXPECT_FALSE(std::filesystem::exists("PUZ.oqs"));
}

TEST_F(CreatorFlowTest, TwoAddsAppendInOrderAndTheCountShowsAtOnce) {
  Type("PUZ");
  Key(kEnter);
  Field("Jo Quill");
  const int64_t none = Mark();
  Key('A');
  TypeAcrostic(kStitch);
  const int64_t one = Mark();
  Key('a');
  TypeAcrostic(kLetters);
  const int64_t two = Mark();
  Key('Q');

  // What the screen shows while Quit builds the puzzle file.
  std::string wait;
  oq::testing::FaultyFiles files;
  files.before = [&](const oq::testing::FileCallInfo& call) {
    if (wait.empty() && platform::IsTemporaryName(call.name, "PUZ.OQL")) wait = console.Screen().RowBytes(11, 18, 61);
  };
  RunCreator();

  EXPECT_EQ(SeenText(none, 26, 13, 27), "and contains 0 Acrostic(s).");
  EXPECT_EQ(SeenText(one, 26, 13, 27), "and contains 1 Acrostic(s).");
  EXPECT_EQ(SeenText(two, 26, 13, 27), "and contains 2 Acrostic(s).");
  EXPECT_EQ(SeenText(one, 16, 24, 5), " Add ");
  EXPECT_EQ(SeenAttrs(one, 16, 24, 5), Attr(0x4F, 5));
  EXPECT_EQ(wait, "Creating the Oquilane file ...  Please wait.");

  std::vector<WorkRecord> records = WorkRecords("PUZ.oqs");
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].acrostic.description.str(), "Jo Quill");
  EXPECT_EQ(records[1].acrostic.description.str(), "An old saying");
  EXPECT_EQ(records[2].acrostic.description.str(), "Four of each");
  EXPECT_EQ(ReadFileBytes("PUZ.OQL").size(), 3 * kPuzzleSize);
}

// Esc in any field of Add, or Abandon, writes nothing.
TEST_F(CreatorFlowTest, CancelledAddLeavesTheFileAsItWas) {
  // The keys are functions and not a ready script, because each key takes its time from at_ when
  // it is added. They must be called in the loop, after OpenPuz and the A that starts the Add.
  struct Cancel {
    const char* where;
    std::function<void()> keys;
  };
  const std::vector<Cancel> cancels = {
      {"quotation line 1", [this] { Type("A stitch"); Key(kEsc); }},
      {"quotation line 2", [this] { Type("A stitch in time"); Key(kEnter); Key(kEsc); }},
      {"description",
       [this] {
         Field(kStitch.quoteLine1);
         Type("An old");
         Key(kEsc);
       }},
      {"hidden phrase",
       [this] {
         Field(kStitch.quoteLine1);
         Field(kStitch.description);
         // Passes the screen with the laid-out grid, which waits for a key before the hidden
         // phrase is asked for.
         Key(' ');
         Type("prov");
         Key(kEsc);
       }},
      {"completion sentence",
       [this] {
         Field(kStitch.quoteLine1);
         Field(kStitch.description);
         Key(' ');
         Type(kStitch.phrase);
         Key(kEnter);
         Type("form a");
         Key(kEsc);
       }},
      {"Abandon",
       [this] {
         Field(kStitch.quoteLine1);
         Field(kStitch.description);
         Key(' ');
         Type(kStitch.phrase);
         Key(kEnter);
         Field(kStitch.sentence);
         Key('A');
       }},
  };
  MakeFiles({kLetters});
  const auto before = ReadFileBytes("PUZ.oqs");
  // Every case is a full session on the same file, Quit included. The comparison at its end
  // therefore also shows that a Quit with nothing deleted writes back the same bytes.
  for (const Cancel& c : cancels) {
    SCOPED_TRACE(c.where);
    OpenPuz();
    Key('A');
    c.keys();
    const int64_t back = Mark();
    Key('Q');
    RunCreator();
    EXPECT_EQ(SeenText(back, 26, 13, 27), "and contains 1 Acrostic(s).");
    EXPECT_EQ(ReadFileBytes("PUZ.oqs"), before);
  }
}

// Only a field shows a cursor. The information box is written through the
// standard text output, which leaves the cursor after "Acrostic(s).", in the
// shape the author's field gave it on leaving; the bar menu under the box
// and the message it may bring up show none.
TEST_F(CreatorFlowTest, NoCursorShowsOutsideTheFields) {
  Type("NEW");
  Key(kEnter);
  const int64_t author = Mark();
  Field("Jo Quill");
  const int64_t box = Mark();
  Key('V');
  Pause(1000);
  const int64_t message = Mark();
  Pause(2000);
  Key('Q');
  RunCreator();
  EXPECT_TRUE(SeenHas(author, "Enter or edit the Author's name."));
  EXPECT_EQ(Seen(author).Shape(), platform::CursorShape::Normal) << "the author's field";
  EXPECT_EQ(SeenText(box, 26, 13, 27), "and contains 0 Acrostic(s).");
  EXPECT_EQ(Seen(box).Shape(), platform::CursorShape::Hidden) << "the information box and the bar menu";
  EXPECT_EQ(SeenText(message, 23, 22, 33), " No Acrostics have been entered. ");
  EXPECT_EQ(Seen(message).Shape(), platform::CursorShape::Hidden) << "the message";
}

TEST_F(CreatorFlowTest, ViewWithNothingStoredShowsTheMessageAndSwallowsTheKey) {
  MakeFiles({kStitch});
  Type("NEW");
  Key(kEnter);
  Field("Jo Quill");
  Key('V');
  const int64_t message = Mark();
  // The two waits bracket how long the message stays. It must be gone by itself 3010 ms after the
  // first V, yet still be up 510 ms after the second, or the A would reach the menu and start an
  // Add.
  Pause(3000);
  const int64_t after = Mark();
  Key('V');
  Pause(500);
  Key('A');  // ends the second message and must not start an Add
  Pause(1000);
  const int64_t list = Mark();
  Key('Q');
  RunCreator();
  EXPECT_EQ(SeenText(message, 23, 22, 33), " No Acrostics have been entered. ");
  EXPECT_EQ(SeenAttrs(message, 23, 22, 33), Attr(kYellowOnRed, 33));
  EXPECT_EQ(SeenText(after, 23, 22, 35), std::string(35, ' '));
  EXPECT_EQ(SeenText(list, 23, 22, 35), std::string(35, ' '));
  EXPECT_EQ(SeenText(list, 36, 24, 6), " View ");
  // View is still highlighted, so the A did not reach the bar menu.
  EXPECT_EQ(SeenAttrs(list, 36, 24, 6), Attr(0x4F, 6));
  // The other file was not touched; the new one held nothing and is gone.
  EXPECT_TRUE(std::filesystem::exists("PUZ.oqs"));
  EXPECT_FALSE(std::filesystem::exists("NEW.oqs"));
}

TEST_F(CreatorFlowTest, ViewShowsTheAcrosticAndDeleteMarksItOnTheDisk) {
  MakeFiles({kStitch, kLetters, kWorld});
  OpenPuz();
  Key('V');
  const int64_t list = Mark();
  Key(kDown);
  Key(kEnter);
  const int64_t shown = Mark();
  Key('D');
  const int64_t marked = Mark();
  Key('Q');
  const int64_t back = Mark();
  Key('V');
  const int64_t listAgain = Mark();
  // The script ends without a Quit on purpose. Quit would drop the marked record, while here the
  // file must still hold all four records, with the mark already written.
  EXPECT_FALSE(RunUntilIdle(RunCreator));

  EXPECT_TRUE(SeenHas(list, "An old saying"));
  EXPECT_TRUE(SeenHas(list, "Four of each"));
  EXPECT_TRUE(SeenHas(list, "Life as a play"));
  EXPECT_TRUE(SeenHas(shown, " This ACROSTIC was created by Jo Quill "));
  EXPECT_TRUE(SeenHas(shown, "Four of each"));
  EXPECT_TRUE(SeenHas(shown, "run through the alphabet."));
  EXPECT_EQ(SeenText(shown, 16, 24, 6), " Edit ");
  EXPECT_EQ(SeenText(shown, 36, 24, 8), " Delete ");
  EXPECT_EQ(SeenText(shown, 2, 23, 3), std::string(3, '\xB2'));
  EXPECT_EQ(SeenText(marked, 2, 23, 3), "DEL");
  EXPECT_EQ(SeenAttrs(marked, 2, 23, 3), Attr(kYellowOnRed, 3));
  // Still listed and counted until Quit.
  EXPECT_EQ(SeenText(back, 26, 13, 27), "and contains 3 Acrostic(s).");
  EXPECT_TRUE(SeenHas(listAgain, "Four of each"));
  std::vector<WorkRecord> records = WorkRecords("PUZ.oqs");
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[2].deleted, 1);
  EXPECT_EQ(records[1].deleted, 0);
}

TEST_F(CreatorFlowTest, DeleteTwiceLeavesTheAcrosticLive) {
  MakeFiles({kStitch, kLetters});
  const auto before = ReadFileBytes("PUZ.oqs");
  OpenPuz();
  Key('V');
  Key(kEnter);
  Key('D');
  // Delete is a switch: the second press takes the mark off again, and the pattern on row 23
  // returns in place of DEL.
  Key('D');
  const int64_t unmarked = Mark();
  Key('Q');
  // The first Q leaves the acrostic's view; this one is Quit on the list screen.
  Key('Q');
  RunCreator();
  EXPECT_EQ(SeenText(unmarked, 2, 23, 3), std::string(3, '\xB2'));
  EXPECT_EQ(SeenAttrs(unmarked, 2, 23, 3), Attr(0x01, 3));
  EXPECT_EQ(ReadFileBytes("PUZ.oqs"), before);
}

TEST_F(CreatorFlowTest, QuitDropsTheDeletedMiddleAcrostic) {
  MakeFiles({kStitch, kLetters, kWorld});
  const std::vector<WorkRecord> before = WorkRecords("PUZ.oqs");
  OpenPuz();
  Key('V');
  Key(kDown);
  Key(kEnter);
  Key('D');
  Key('Q');
  Key('Q');
  RunCreator();
  const std::vector<WorkRecord> after = WorkRecords("PUZ.oqs");
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[1], before[1]);
  // The record behind the dropped one moves up by one place, so old record 3 is now record 2, with
  // its contents unchanged.
  EXPECT_EQ(after[2], before[3]);
  EXPECT_EQ(ReadFileBytes("PUZ.OQL").size(), 3 * kPuzzleSize);
  EXPECT_FALSE(std::filesystem::exists("PUZ.TMP"));
}

TEST_F(CreatorFlowTest, QuitWithEveryAcrosticDeletedRemovesBothFiles) {
  MakeFiles({kStitch, kLetters});
  OpenPuz();
  for (int n = 1; n <= 2; ++n) {
    Key('V');
    // A marked acrostic stays in the list until Quit, so the first one is still on top in the
    // second round and one Down is needed to reach the other.
    if (n == 2) Key(kDown);
    Key(kEnter);
    Key('D');
    Key('Q');
  }
  Key('Q');
  RunCreator();
  EXPECT_FALSE(std::filesystem::exists("PUZ.oqs"));
  EXPECT_FALSE(std::filesystem::exists("PUZ.OQL"));
}

// A puzzle file without its working file came from elsewhere (an installed
// sample, a file received): a new working file of its name is refused in the
// name box, since Quit would build over it or delete it. Where both files are
// there they were made together, and the name opens the working file.
TEST_F(CreatorFlowTest, ANewNameWhosePuzzleFileIsThereIsRefused) {
  MakeFiles({kStitch, kLetters});
  std::filesystem::remove("PUZ.oqs");
  const auto puzzle = ReadFileBytes("PUZ.OQL");
  Type("puz");
  Key(kEnter);
  const int64_t refused = Mark();
  Type("NEW");
  Key(kEnter);
  Field("Jo Quill");
  Key('Q');
  RunCreator();
  EXPECT_EQ(SeenText(refused, 21, 12, 39), text::PadCenter("An Oquilane file of that name exists.", 39, ' '));
  EXPECT_EQ(ReadFileBytes("PUZ.OQL"), puzzle);
  EXPECT_FALSE(std::filesystem::exists("PUZ.oqs"));
  EXPECT_EQ(ExistingPuzzleFileProblem("NEW.oqs"), "");

  MakeFiles({kStitch}, "PAIR");
  EXPECT_EQ(ExistingPuzzleFileProblem("PAIR.oqs"), "");
  EXPECT_EQ(ExistingPuzzleFileProblem("pair.oqs"), "") << "the working file in another case is the pair's";
}

TEST_F(CreatorFlowTest, SavedEditKeepsTheRecordNumber) {
  MakeFiles({kStitch, kLetters});
  const std::vector<WorkRecord> before = WorkRecords("PUZ.oqs");
  OpenPuz();
  Key('V');
  Key(kEnter);
  Key('E');
  const int64_t quotation = Mark();
  // F10 accepts a field as it is offered. The quotation and the description come up filled with
  // the stored text, while the phrase and the sentence come up blank and have to be typed again.
  Key(kF10);
  const int64_t description = Mark();
  Key(kF10);
  Key(' ');
  const int64_t phrase = Mark();
  Type("PROVERBS");
  Key(kEnter);
  const int64_t sentence = Mark();
  Field("spell a new ending.");
  Key('S');
  const int64_t view = Mark();
  Key('Q');
  Key('Q');
  RunCreator();

  EXPECT_EQ(SeenText(quotation, 19, 10, 31), "A STITCH IN TIME SAVES NINE MEN");
  EXPECT_EQ(SeenText(description, 19, 14, 13), "An old saying");
  EXPECT_EQ(SeenText(phrase, 20, 15, 38), std::string(38, ' '));
  EXPECT_EQ(SeenText(sentence, 12, 21, 50), std::string(50, ' '));
  EXPECT_EQ(SeenText(view, 16, 24, 6), " Edit ");
  EXPECT_TRUE(SeenHas(view, "spell a new ending."));

  const std::vector<WorkRecord> after = WorkRecords("PUZ.oqs");
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[1].acrostic.completionSentence.str(), "spell a new ending.");
  EXPECT_EQ(after[1].acrostic.description, before[1].acrostic.description);
  EXPECT_EQ(after[2], before[2]);
}

TEST_F(CreatorFlowTest, CancelledEditRestoresTheRecordAndEndsTheView) {
  MakeFiles({kStitch});
  const auto before = ReadFileBytes("PUZ.oqs");
  OpenPuz();
  Key('V');
  Key(kEnter);
  Key('E');
  Key(kF10);
  Key(kF10);
  Key(' ');
  // By now the quotation has been accepted and laid out again, and none of that may reach the
  // file. The cancelled Edit goes straight back to the list, so a single Q is enough to quit.
  Key(kEsc);
  const int64_t list = Mark();
  Key('Q');
  RunCreator();
  EXPECT_EQ(SeenText(list, 26, 13, 27), "and contains 1 Acrostic(s).");
  EXPECT_EQ(SeenText(list, 16, 24, 5), " Add ");
  EXPECT_EQ(ReadFileBytes("PUZ.oqs"), before);
}

TEST_F(CreatorFlowTest, AFullFileRefusesTheNextAdd) {
  MakeFiles({kStitch});
  oq::testing::Bytes bytes = ReadFileBytes("PUZ.oqs");
  // Everything after the header, which is exactly one record because the file was made from one
  // entry. The loop starts at 1 as that record is already there: 199 copies bring it to 200, and
  // the header makes 201 records.
  const oq::testing::Bytes one(bytes.begin() + kWorkSize, bytes.end());
  for (int i = 1; i < kMaxWorkAcrostics; ++i) bytes.insert(bytes.end(), one.begin(), one.end());
  oq::testing::WriteFileBytes("PUZ.oqs", bytes);
  OpenPuz();
  Key('A');
  const int64_t refused = Mark();
  Key(' ');
  // With no Quit in the script the run ends at a wait for a key, and the size checked below is
  // that of the untouched file.
  EXPECT_FALSE(RunUntilIdle(RunCreator));
  EXPECT_TRUE(SeenHas(refused, "This file holds 200 Acrostics, the most it can. Quit to build it."));
  EXPECT_EQ(ReadFileBytes("PUZ.oqs").size(), 201 * kWorkSize);
}

TEST_F(CreatorFlowTest, DamagedWorkingFileIsNotDrawnAndStillQuits) {
  MakeFiles({kStitch, kLetters});
  oq::testing::Bytes bytes = ReadFileBytes("PUZ.oqs");
  // Adding kWorkSize skips the header record. The layout yields 3 or 4 rows, so 9 is a value it
  // cannot have produced.
  bytes[kWorkSize + 258 + 2] = 9;  // rows of acrostic 1
  bytes.resize(bytes.size() + 1000, 0xEE);  // and a torn last record
  oq::testing::WriteFileBytes("PUZ.oqs", bytes);
  OpenPuz();
  Key('V');
  Key(kEnter);
  const int64_t refused = Mark();
  // Dismisses the refusal, after which the list screen takes keys again and the second, undamaged
  // acrostic can be viewed.
  Key(' ');
  Key('V');
  Key(kDown);
  Key(kEnter);
  const int64_t shown = Mark();
  Key('Q');
  Key('Q');
  RunCreator();
  EXPECT_TRUE(SeenHas(refused, "Acrostic 1 is damaged and cannot be shown."));
  EXPECT_FALSE(SeenHas(refused, "This ACROSTIC was created by"));
  EXPECT_TRUE(SeenHas(shown, "Four of each"));
  // The damaged acrostic was not marked deleted, so Quit keeps it: the header and two acrostics
  // remain, and the puzzle file has as many records.
  EXPECT_EQ(WorkRecords("PUZ.oqs").size(), 3u);
  EXPECT_EQ(ReadFileBytes("PUZ.OQL").size(), 3 * kPuzzleSize);
}

// A Quit whose files cannot be written says so, and the author's work is in
// the working file, whole; the program goes on.
TEST_F(CreatorFlowTest, AFailedQuitSaysSoAndLeavesTheWorkingFileWhole) {
  MakeFiles({kStitch, kLetters});
  const auto before = ReadFileBytes("PUZ.oqs");
  OpenPuz();
  Key('V');
  Key(kEnter);
  Key('D');
  Key('Q');
  Key('Q');
  const int64_t message = Mark();
  Key(' ');
  oq::testing::FaultyFiles files;
  // The author's name and the mark are put in place; the compaction's file
  // is not, nor the puzzle file.
  int placed = 0;
  files.failWhen = [&placed](const oq::testing::FileCallInfo& call) {
    const bool placing = call.call == oq::testing::FileCall::kRename || call.call == oq::testing::FileCall::kExchange;
    return placing && ++placed > 2 ? EACCES : 0;
  };
  EXPECT_NO_THROW(RunCreator());
  EXPECT_TRUE(console.ScriptEmpty());
  EXPECT_EQ(SeenText(message, 3, 21, 76),
            text::PadCenter("The Oquilane file could not be made: this file may not be written.", 76, ' '));
  puzzle::CloseWorkFile();
  // Only the mark reached the file; the compaction's copy never took its place.
  std::vector<WorkRecord> records = WorkRecords("PUZ.oqs");
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].deleted, 1);
  records[1].deleted = 0;
  std::vector<WorkRecord> original;
  for (std::size_t at = 0; at < before.size(); at += kWorkSize) original.push_back(puzzle::DecodeWork(before.data() + at));
  EXPECT_EQ(records, original);
}

// Under a real file-size limit smaller than the files, with SIGXFSZ ignored
// as the programs ignore it at start-up: Quit says the file would be too
// large, the creator goes on to the end of the keys, and both old files are
// whole with nothing left beside them. The limit comes down once the
// author's name is saved, as that write swaps in the whole working file too.
TEST_F(CreatorFlowTest, AQuitOverTheFileSizeLimitSaysTheFileWouldBeTooLarge) {
  constexpr rlim_t kLimit = 4096;
  MakeFiles({kStitch, kLetters});
  const auto work = ReadFileBytes("PUZ.oqs");
  const auto puzzle = ReadFileBytes("PUZ.OQL");
  ASSERT_GT(puzzle.size(), kLimit);
  ASSERT_GT(work.size(), kLimit);
  const oq::testing::LimitedRun run = oq::testing::RunUnderFileSizeLimit(RLIM_INFINITY, [this] {
    platform::IgnoreFileSizeSignal();
    OpenPuz();
    Meanwhile([] {
      const struct rlimit limit = {kLimit, kLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    Key('Q');
    const int64_t message = Mark();
    Key(' ');
    RunCreator();
    return SeenText(message, 3, 21, 76) + (console.ScriptEmpty() ? "" : "|keys were left");
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.report, text::PadCenter("The Oquilane file could not be made: the file would be too large.", 76, ' '));
  EXPECT_EQ(ReadFileBytes("PUZ.oqs"), work);
  EXPECT_EQ(ReadFileBytes("PUZ.OQL"), puzzle);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"PUZ.OQL", "PUZ.oqs"}));
}

// Every file call of Quit's work made to fail in turn, with a broken disk
// and with no descriptor left. The puzzle file is rebuilt, or the author is
// told it was not (never "file not found", never a silent skip), and the
// working file is whole either way; the program never stops.
TEST_F(CreatorFlowTest, EveryFailureOfQuitsFilesIsReported) {
  MakeFiles({kStitch, kLetters});
  const auto work = ReadFileBytes("PUZ.oqs");
  const oq::testing::Bytes stale(3 * kPuzzleSize, 0x5A);  // a position saved, say
  for (int err : {EIO, EMFILE}) {
    long calls = 0;
    int told = 0;
    for (long n = 0; n == 0 || n <= calls; ++n) {
      SCOPED_TRACE("errno " + std::to_string(err) + ", call " + std::to_string(n) + " fails");
      oq::testing::WriteFileBytes("PUZ.oqs", work);
      oq::testing::WriteFileBytes("PUZ.OQL", stale);
      std::string problem;
      const compose::PuzzleFileSeen seen = compose::LookAtPuzzleFile("PUZ.oqs");
      {
        oq::testing::FaultyFiles files;
        files.FailAt(n, err);
        QuitReport report;
        EXPECT_NO_THROW(report = WriteFilesOnQuit("PUZ.oqs", seen));
        EXPECT_LE(report.messages.size(), 1u);
        EXPECT_FALSE(report.stay);
        if (!report.messages.empty()) problem = report.messages[0];
        puzzle::CloseWorkFile();
        puzzle::ClosePuzzleFile();
        if (n == 0) calls = files.Calls();
      }
      EXPECT_EQ(ReadFileBytes("PUZ.oqs"), work);
      const auto puzzle = ReadFileBytes("PUZ.OQL");
      if (problem.empty()) {
        EXPECT_NE(puzzle, stale) << "the build was skipped without a word";
        EXPECT_EQ(puzzle.size(), 3 * kPuzzleSize);
        continue;
      }
      ++told;
      if (problem.find("power loss") != std::string::npos) continue;
      EXPECT_EQ(puzzle, stale);
      EXPECT_EQ(problem, "The Oquilane file could not be made: " + platform::WriteFailureReason(err) + ".");
    }
    EXPECT_GE(calls, 15);
    EXPECT_GT(told, calls / 2);
  }
}

// Typed into the creator in one run, an oquilane-make input gives the same
// two files, byte for byte.
TEST_F(CreatorFlowTest, TypedInFilesEqualOquilaneMakes) {
  std::ifstream in(std::string(OQ_SOURCE_DIR) + "/data/classics.txt");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<make::MakeError> errors;
  const make::MakeInput input = make::ParseMakeInput(text.str(), errors);
  ASSERT_TRUE(errors.empty());
  // Keeps the test from passing on a nearly empty input, where few acrostics would be typed and
  // compared.
  ASSERT_GE(input.acrostics.size(), 10u);

  Type("TYPED");
  Key(kEnter);
  Field(input.author);
  for (const make::MakeEntry& e : input.acrostics) {
    Key('A');
    TypeAcrostic(e);
  }
  Key('Q');
  RunCreator();

  // Both ways use the name TYPED, so the made pair goes into a directory of its own to keep it
  // from overwriting the typed one. The current directory is set back before the relative paths
  // below are read.
  std::filesystem::create_directory("made");
  std::filesystem::current_path("made");
  std::ostringstream out, err;
  ASSERT_EQ(make::RunMake({std::string(OQ_SOURCE_DIR) + "/data/classics.txt", "TYPED"}, out, err), 0) << err.str();
  std::filesystem::current_path("..");
  EXPECT_EQ(ReadFileBytes("TYPED.oqs"), ReadFileBytes("made/TYPED.oqs"));
  EXPECT_EQ(ReadFileBytes("TYPED.OQL"), ReadFileBytes("made/TYPED.OQL"));
  // Two files that were both empty or both cut short would also compare equal, so the length is
  // checked against the input: one record for each acrostic and one for the header.
  EXPECT_EQ(ReadFileBytes("TYPED.OQL").size(), (input.acrostics.size() + 1) * kPuzzleSize);
}

}  // namespace
}  // namespace oq::creator
