// oquilane-make in a fresh directory per test: the files of a valid input
// against records composed step by step with the creator's routines, every
// kind of refused input (its message, and that nothing was written), files
// that are no input at all, the guard on existing files, the exit statuses
// and --layout.
#include "make/make_commands.h"
#include "make/make_files.h"
#include "make/make_tool.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/faulty_files.h"
#include "support/scratch_dir.h"
#include "support/wait_clock.h"
#include "compose/column_pools.h"
#include "compose/entry_rules.h"
#include "compose/puzzle_build.h"
#include "compose/quotation_layout.h"
#include "compose/random_generator.h"
#include "compose/work_file_name.h"
#include "puzzle/work_record.h"
#include "text/text_helpers.h"

namespace oq::make {
namespace {

using oq::testing::Bytes;
using puzzle::WorkRecord;

// One record of a .oqs file. A file holds a header record and then one record for each acrostic,
// so record n starts at n * kWork.
constexpr std::size_t kWork = puzzle::format::kWorkSize;
// One record of a .OQL file, 2502 bytes. It is the same acrostic that a working record carries
// inside it, so both files always have the same number of records.
constexpr std::size_t kPuzzle = puzzle::format::kAcrosticSize;

// Packs the freedoms of the format into one good input: a byte-order mark, comments before and
// inside a block, keys in any case and order, spaces around values, CRLF line ends, and a
// separator line that holds only "\r\n". The first acrostic gives its quotation whole, the second
// as line1 and line2, so both ways in are covered.
const char kValidInput[] =
    "\xEF\xBB\xBF# two acrostics, saved with a byte-order mark\n"
    "Author:   Jo Quill  \n"
    "\n"
    "quotation: A stitch in time saves nine men\n"
    "description:  An old saying\n"
    "# comments do not end a block\n"
    "PHRASE: pro verbs\n"
    "sentence: form a word for old sayings.\n"
    "\r\n"
    "sentence: are what he speaks.\r\n"
    "description: Hamlet\r\n"
    "line1: To be or not to be\r\n"
    "line2: that is the question\r\n"
    "phrase: soliloquy is fine\r\n";

// Calls RunMake in the test process, with both output streams kept in strings. File names are
// relative, so the tests depend on the scratch folder being the current directory.
class MakeTool : public oq::testing::ScratchDirTest {
 protected:
  // Empties both streams before the run, so Out() and Err() show the latest run alone and a test
  // may call this several times.
  int Run(const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    return RunMake(args, out_, err_);
  }
  // Puts `extra` before the two operands, so options lead the command line. It rewrites in.txt but
  // leaves puz.oqs and puz.OQL from an earlier call, so a second call in the same folder needs
  // --force to succeed.
  int Make(const std::string& input, const std::vector<std::string>& extra = {}) {
    WriteBytes("in.txt", Bytes(input.begin(), input.end()));
    std::vector<std::string> args = extra;
    args.push_back("in.txt");
    args.push_back("puz");
    return Run(args);
  }
  // A directory is read in no fixed order, hence the sort. It goes by byte value, capitals first,
  // so expected lists must put puz.OQL before puz.oqs.
  static std::vector<std::string> Listing() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Out() const { return out_.str(); }
  std::string Err() const { return err_.str(); }

 private:
  std::ostringstream out_, err_;
};

// What the entry screens leave in the record for one acrostic typed in,
// taken routine by routine, without the tool.
WorkRecord Composed(const std::string& line1, const std::string& line2, const std::string& description,
                    const std::string& phrase, const std::string& sentence) {
  // The steps depend on each other: the layout works on the padded lines, the grid cells on the
  // layout, and the pools and filler row on the grid and the phrase. FillColumnPools also moves
  // the shared random sequence on, so the result depends on how many acrostics were composed since
  // ResetRandom.
  WorkRecord w;
  // Each line fills its field of 50 characters with spaces, as the tool's own record is expected
  // to; the padding is compared too, since the files are checked byte for byte.
  w.quoteLine1.assign(text::PadRight(line1, 50, ' '));
  w.quoteLine2.assign(text::PadRight(line2, 50, ' '));
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot stand in a
  // function that returns a record.
  EXPECT_EQ(compose::LayoutQuotation(w), 0);
  compose::UpperCaseEntries(w);
  // Set after the upper-casing step: the description is expected as typed, "An old saying", while
  // the quotation and the phrase are expected in capitals.
  w.acrostic.description.assign(description);
  compose::BuildGridCells(w);
  std::string p = text::CollapseRuns(phrase, ' ');
  text::UpperCase(p);
  w.hiddenPhrase.assign(p);
  w.acrostic.completionSentence.assign(sentence);
  compose::FillColumnPools(w);
  compose::BuildFillerRow(w);
  return w;
}

// Builds the expected bytes of both files by hand and compares them whole, then checks some bytes
// against literal values, so that an error shared by the tool and Composed() would still show.
TEST_F(MakeTool, ValidInputGivesTheCreatorsFiles) {
  ASSERT_EQ(Make(kValidInput), 0) << Err();
  EXPECT_EQ(Err(), "");
  EXPECT_EQ(Out(), "wrote puz.oqs and puz.OQL: 2 acrostics by Jo Quill\n");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"in.txt", "puz.OQL", "puz.oqs"}));

  WorkRecord headerRecord;
  // The header is an otherwise default record with the author's name in the field where an
  // acrostic has its description.
  headerRecord.acrostic.description.assign("Jo Quill");
  // The const reference makes all three addresses in the loop below `const WorkRecord*`; with
  // mixed pointer types the braced list would not compile.
  const WorkRecord& header = headerRecord;
  // The run above used the same random sequence in this process. Without the reset the pools
  // composed here would come out in another order than the tool's.
  compose::ResetRandom();
  // Must be composed before `second`, as in the input, because each takes its pool order from
  // where the one before left the sequence.
  const WorkRecord first = Composed("A stitch in time saves nine men", "", "An old saying", "pro verbs",
                                    "form a word for old sayings.");
  const WorkRecord second = Composed("To be or not to be", "that is the question", "Hamlet",
                                     "soliloquy is fine", "are what he speaks.");
  // Both files are built from one encoding: the working file takes each record whole, the puzzle
  // file the 2502 bytes from 258 up to 2760, where the acrostic lies inside it.
  Bytes work, puzzle;
  for (const WorkRecord* r : {&header, &first, &second}) {
    auto w = puzzle::EncodeWork(*r);
    work.insert(work.end(), w.begin(), w.end());
    puzzle.insert(puzzle.end(), w.begin() + 258, w.begin() + 2760);
  }
  EXPECT_EQ(ReadBytes("puz.oqs"), work);
  EXPECT_EQ(ReadBytes("puz.OQL"), puzzle);

  // A few facts that do not lean on the routines above.
  const Bytes file = ReadBytes("puz.oqs");
  // A header and two acrostics. ASSERT, because the lines below index into the bytes.
  ASSERT_EQ(file.size(), 3 * kWork);
  // The acrostic starts at 258 and its description at 262, with the length byte first: 8 for "Jo
  // Quill", whose letters follow from 263 up to 271. The spaces around the name in the input are
  // not counted.
  EXPECT_EQ(file[262], 8);
  EXPECT_EQ(std::string(file.begin() + 263, file.begin() + 271), "Jo Quill");
  const WorkRecord stitch = puzzle::DecodeWork(file.data() + kWork);
  EXPECT_EQ(stitch.quoteLine1.str(), "A STITCH IN TIME SAVES NINE MEN");
  // The quotation has 31 characters, at indexes 0 to 30, so index 31 is the first one past the
  // stored length. A space there shows that the padding stays in the field when the length is
  // trimmed.
  EXPECT_EQ(stitch.quoteLine1.bytes[31], ' ') << "the 50-character field, then trimmed";
  EXPECT_EQ(stitch.hiddenPhrase.str(), "PROVERBS");
  EXPECT_EQ(stitch.acrostic.description.str(), "An old saying");
  std::string pool1;
  // Row 5 is the first pool row; rows 1 to 4 belong to the grid. Column 1 of the grid holds A over
  // two blank squares, so its pool has A and two letters of the phrase, and P comes out on top.
  for (int k = 1; k <= 11; ++k) pool1 += static_cast<char>(stitch.acrostic.cell(k, 5).answer);
  EXPECT_EQ(pool1, "PTSNETMARBS") << "the first fill of a run starts with order 1";
  EXPECT_EQ(ReadBytes("puz.OQL").size(), 3 * kPuzzle);
}

// Three spellings of one quotation must lead to the same puzzle. The grid has 4 rows of 25 columns
// and 76 letters, which leaves 24 blank squares, hence the phrase of 24 letters.
TEST_F(MakeTool, LongQuotationIsCutIntoTheTwoLinesWithTheSameLayout) {
  const std::string quotation =
      "WHEN IN THE COURSE OF HUMAN EVENTS IT BECOMES NECESSARY FOR ONE PEOPLE TO DISSOLVE THE BANDS";
  const std::string rest =
      "description: Independence\nphrase: " + std::string(24, 'X') + "\nsentence: are crossed out.\n";
  ASSERT_EQ(Make("author: T J\n\nquotation: " + quotation + "\n" + rest), 0) << Err();
  const WorkRecord cut = puzzle::DecodeWork(ReadBytes("puz.oqs").data() + kWork);
  // The first line ends after 45 characters because the next word would make it 45 + 1 + 9 = 55,
  // over the 50 that a line holds. The space at the cut belongs to neither line.
  EXPECT_EQ(cut.quoteLine1.str(), "WHEN IN THE COURSE OF HUMAN EVENTS IT BECOMES");
  EXPECT_EQ(cut.quoteLine2.str(), "NECESSARY FOR ONE PEOPLE TO DISSOLVE THE BANDS");

  // Longer than 101 characters, but the run of spaces lies at the cut.
  ASSERT_EQ(Make("author: T J\n\nquotation: WHEN IN THE COURSE OF HUMAN EVENTS IT BECOMES" + std::string(11, ' ') +
                     "NECESSARY FOR ONE PEOPLE TO DISSOLVE THE BANDS\n" + rest,
                 {"--force"}),
            0)
      << Err();
  // Here the text had 45 + 11 + 46 = 102 characters. Comparing the whole record covers the pools
  // as well, so it also shows that a second run in the same process starts from the same pool
  // order.
  EXPECT_EQ(puzzle::DecodeWork(ReadBytes("puz.oqs").data() + kWork), cut);

  // Typed differently: runs of spaces count once.
  ASSERT_EQ(Make("author: T J\n\nline1: WHEN IN  THE COURSE OF HUMAN EVENTS IT BECOMES\nline2: NECESSARY FOR "
                 "ONE PEOPLE TO   DISSOLVE THE BANDS\n" + rest,
                 {"--force"}),
            0)
      << Err();
  const WorkRecord typed = puzzle::DecodeWork(ReadBytes("puz.oqs").data() + kWork);
  // The lines are stored as typed, double spaces included, so the two records differ here although
  // everything worked out from them is equal.
  EXPECT_NE(typed.quoteLine1.str(), cut.quoteLine1.str());
  EXPECT_EQ(typed.layoutLines, cut.layoutLines);
  EXPECT_EQ(typed.acrostic, cut.acrostic);
  EXPECT_EQ(typed.acrostic.rows, 4);
}

// Three words of 11 letters fill three rows of 11 columns exactly. The phrase is measured against
// the blank squares, so with none of them an empty phrase is right, while PhraseBlank below is
// refused because its grid has 8.
TEST_F(MakeTool, GridWithoutBlanksTakesAnEmptyPhrase) {
  ASSERT_EQ(Make("author: Jo\n\nquotation: ABCDEFGHIJK LMNOPQRSTUV WXYZABCDEFG\ndescription: d\nphrase:\n"
                 "sentence: s\n"),
            0)
      << Err();
  EXPECT_EQ(Out(), "wrote puz.oqs and puz.OQL: 1 acrostic by Jo\n");
  const WorkRecord w = puzzle::DecodeWork(ReadBytes("puz.oqs").data() + kWork);
  EXPECT_EQ(compose::BlankCount(w), 0);
  EXPECT_EQ(w.hiddenPhrase.length, 0);
  EXPECT_EQ(w.acrostic.fillerCount, 0);
}

const char kGood[] =
    "quotation: A stitch in time saves nine men\n"
    "description: An old saying\n"
    "phrase: proverbs\n"
    "sentence: form a word.\n";

std::string Acrostics(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += std::string("\n") + kGood;
  return s;
}

// One refused input with the exact text it must produce. The whole of standard error is compared,
// so a missing, an extra or a reordered message fails the case.
struct BadInput {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  std::string input;
  std::string errors;  // the whole of standard error
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadInput. It prints the name instead of the fields, one of which can be an input of 201
// acrostics.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

// MakeTool already derives from testing::Test, so only the parameter interface is added. Each case
// is a test of its own and starts in a fresh folder.
class MakeToolRefuses : public MakeTool, public ::testing::WithParamInterface<BadInput> {};

TEST_P(MakeToolRefuses, WithMessageAndWritesNothing) {
  // A file of the puzzle's name from earlier must survive a refused input.
  WriteBytes("keep.txt", Bytes{1, 2, 3});
  EXPECT_EQ(Make(GetParam().input), 1);
  // Comparing all of standard error also shows that a refused input brings no follow-on messages,
  // such as one about the grid after a quotation that was itself refused.
  EXPECT_EQ(Err(), GetParam().errors);
  // An exact listing, so a temporary file left behind would fail it as well as a finished one.
  EXPECT_EQ(Listing(), (std::vector<std::string>{"in.txt", "keep.txt"}));
}

const std::string kAuthor = "author: Jo\n\n";
// The same sentence is expected for a blank description, completion sentence and author; only the
// place before it differs.
const std::string kMessage4 = "This line is used in the final Acrostic and cannot be left blank.";

INSTANTIATE_TEST_SUITE_P(
    MakeTool, MakeToolRefuses,
    ::testing::Values(
        BadInput{"TooShort",
                 kAuthor + "quotation: A stitch in time\ndescription: d\nphrase: p\nsentence: s\n",
                 "in.txt:3: quotation: The Quotation is too short. The minimum is 31 letters.\n"},
        BadInput{"TooManySpaces",
                 kAuthor + "quotation: ABC DEFG HIJKLMNOPQRSTU VWXYZAB\ndescription: d\nphrase: p\nsentence: s\n",
                 "in.txt:3: quotation: The Acrostic has too many spaces. Try again or press Esc\n"},
        BadInput{"WillNotLineUp",
                 kAuthor + "description: d\nphrase: p\nsentence: s\nquotation: OF WITH MORE IT COME NOT WAS NO\n",
                 "in.txt:6: quotation: The Acrostic will not line up correctly. Try again or press Esc\n"},
        BadInput{"BlankDescription",
                 kAuthor + "quotation: A stitch in time saves nine men\ndescription:\nphrase: proverbs\nsentence: s\n",
                 "in.txt:4: description: " + kMessage4 + "\n"},
        BadInput{"BlankSentence",
                 kAuthor + "quotation: A stitch in time saves nine men\ndescription: d\nphrase: proverbs\nsentence:   \n",
                 "in.txt:6: sentence: " + kMessage4 + "\n"},
        BadInput{"PhraseTooShort",
                 kAuthor + "quotation: A stitch in time saves nine men\ndescription: d\nphrase: prove rb\nsentence: s\n",
                 "in.txt:5: phrase: the hidden phrase has 7 letters but the grid has 8 blank squares\n"},
        BadInput{"PhraseBlank",
                 kAuthor + "quotation: A stitch in time saves nine men\ndescription: d\nphrase:\nsentence: s\n",
                 "in.txt:5: phrase: the hidden phrase has 0 letters but the grid has 8 blank squares\n"},
        BadInput{"MissingKeys", kAuthor + "description: d\n",
                 "in.txt:3: missing quotation: (or line1: and line2:)\n"
                 "in.txt:3: missing phrase:\n"
                 "in.txt:3: missing sentence:\n"},
        BadInput{"UnknownKey", kAuthor + kGood + "clue: x\n",
                 "in.txt:7: unknown key \"clue\" (expected quotation, line1, line2, description, phrase, "
                 "sentence or allow)\n"},
        BadInput{"LongUnknownKey", kAuthor + kGood + std::string(100, 'k') + ": x\n",
                 "in.txt:7: unknown key \"" + std::string(40, 'k') +
                     "...\" (expected quotation, line1, line2, description, phrase, sentence or allow)\n"},
        BadInput{"DuplicateKey", kAuthor + kGood + "Phrase: again\n",
                 "in.txt:7: phrase: given twice in this acrostic (first at line 5)\n"},
        BadInput{"QuotationAndLines", kAuthor + kGood + "line2: more\n",
                 "in.txt:7: give either quotation: or line1: and line2:, not both\n"},
        BadInput{"DescriptionTooLong",
                 kAuthor + "quotation: A stitch in time saves nine men\ndescription: " + std::string(51, 'd') +
                     "\nphrase: proverbs\nsentence: s\n",
                 "in.txt:4: description: too long, 51 characters (at most 50)\n"},
        BadInput{"LineTooLong",
                 kAuthor + "line1: " + std::string(51, 'q') + "\ndescription: d\nphrase: p\nsentence: s\n",
                 "in.txt:3: line1: too long, 51 characters (at most 50)\n"},
        BadInput{"PhraseTooLong",
                 kAuthor + "quotation: A stitch in time saves nine men\ndescription: d\nphrase: " +
                     std::string(39, 'p') + "\nsentence: s\n",
                 "in.txt:5: phrase: too long, 39 characters (at most 38)\n"},
        BadInput{"QuotationCannotBeCut",
                 kAuthor + "quotation: " + std::string(40, 'q') + " " + std::string(55, 'q') +
                     "\ndescription: d\nphrase: p\nsentence: s\n",
                 "in.txt:3: quotation: too long to split at a space into two lines of at most 50 characters\n"},
        BadInput{"RefusedCharacter",
                 kAuthor + "quotation: A stitch in time saves nine men\ndescription: Fifty, off\nphrase: "
                           "proverbs\nsentence: it\u2019s\tt\n",
                 "in.txt:4: description: character ',' (U+002C) is not accepted (only space ! ' - . ? A-Z "
                 "a-z)\n"
                 "in.txt:6: sentence: character '\u2019' (U+2019) is not accepted: use ' instead\n"},
        BadInput{"SecondAuthorInAnAcrostic", kAuthor + kGood + "author: Other\n",
                 "in.txt:7: a second author: the author is given once, in the first block\n"},
        BadInput{"AuthorTwice", "author: Jo\nauthor: Al\n" + Acrostics(1),
                 "in.txt:2: author: given twice (first at line 1)\n"},
        BadInput{"AuthorWithMore", "author: Jo\nphrase: x\n" + Acrostics(1),
                 "in.txt:2: the first block holds only author:, and blank lines separate it from the "
                 "acrostics\n"},
        BadInput{"AuthorTooLong", "author: " + std::string(26, 'a') + "\n" + Acrostics(1),
                 "in.txt:1: author: too long, 26 characters (at most 25)\n"},
        BadInput{"AuthorBlank", "author:\n" + Acrostics(1), "in.txt:1: author: " + kMessage4 + "\n"},
        BadInput{"NoAuthor", std::string("# nothing yet\n\n") + kGood,
                 "in.txt:3: missing author: the first block must hold the author's name\n"},
        BadInput{"Empty", "", "in.txt:1: missing author: the first block must hold the author's name\n"},
        BadInput{"NoAcrostic", "\nauthor: Jo\n",
                 "in.txt:2: no acrostic: add a block with quotation:, description:, phrase: and sentence:\n"},
        BadInput{"NotKeyValue", kAuthor + kGood + "just words\n", "in.txt:7: expected \"key: value\"\n"},
        BadInput{"TwoHundredAndOne", "author: Jo\n" + Acrostics(201),
                 "in.txt:1003: too many acrostics: a file holds at most 200\n"},
        // Every problem of every block in one run, in line order: the
        // creator's steps judge whatever the input's own checks let through.
        BadInput{"EveryRefusalOfOneBlock",
                 kAuthor + "quotation: A stitch in time saves nine men\ndescription:\nphrase: prove\nsentence:\n",
                 "in.txt:4: description: " + kMessage4 + "\n"
                 "in.txt:5: phrase: the hidden phrase has 5 letters but the grid has 8 blank squares\n"
                 "in.txt:6: sentence: " + kMessage4 + "\n"},
        BadInput{"RefusedCharacterAndAPhraseOfTheWrongLength",
                 kAuthor + "quotation: A stitch in time saves nine men\ndescription: Fifty, off\n" +
                     "# the phrase\n#   counts\n#   letters,\n#   not\n#   spaces\n#   or marks\n" +
                     "phrase: prove\nsentence: s\n",
                 "in.txt:4: description: character ',' (U+002C) is not accepted (only space ! ' - . ? A-Z "
                 "a-z)\n"
                 "in.txt:11: phrase: the hidden phrase has 5 letters but the grid has 8 blank squares\n"},
        BadInput{"ARefusedQuotationLeavesThePhraseUnjudged",
                 kAuthor + "quotation: A stitch in time\ndescription: d,\nphrase: p\nsentence:\n",
                 "in.txt:3: quotation: The Quotation is too short. The minimum is 31 letters.\n"
                 "in.txt:4: description: character ',' (U+002C) is not accepted (only space ! ' - . ? A-Z "
                 "a-z)\n"
                 "in.txt:6: sentence: " + kMessage4 + "\n"},
        BadInput{"AnUnreadQuotationOrPhraseLeavesTheOthersJudged",
                 kAuthor + "line1: A, b\ndescription:\nsentence:\n\n" +
                     "quotation: A stitch in time saves nine men\ndescription: d\nphrase: " +
                     std::string(39, 'p') + "\nsentence:\n",
                 "in.txt:3: line1: character ',' (U+002C) is not accepted (only space ! ' - . ? A-Z a-z)\n"
                 "in.txt:3: missing phrase:\n"
                 "in.txt:4: description: " + kMessage4 + "\n"
                 "in.txt:5: sentence: " + kMessage4 + "\n"
                 "in.txt:9: phrase: too long, 39 characters (at most 38)\n"
                 "in.txt:10: sentence: " + kMessage4 + "\n"},
        BadInput{"BlocksInLineOrder",
                 kAuthor + "quotation: A stitch in time saves nine men\ndescription: d\nphrase: prove\nsentence: s\n" +
                     "\nclue: x\n" + kGood + "phrase: again\n\n" +
                     "quotation: A stitch in time saves nine men\ndescription: d\nphrase: proverbsxx\nsentence: s\n",
                 "in.txt:5: phrase: the hidden phrase has 5 letters but the grid has 8 blank squares\n"
                 "in.txt:8: unknown key \"clue\" (expected quotation, line1, line2, description, phrase, "
                 "sentence or allow)\n"
                 "in.txt:13: phrase: given twice in this acrostic (first at line 11)\n"
                 "in.txt:17: phrase: the hidden phrase has 10 letters but the grid has 8 blank squares\n"},
        BadInput{"TheBlocksPastTwoHundredAreJudgedToo",
                 "author: Jo\n" + Acrostics(200) +
                     "\nquotation: A stitch in time saves nine men\ndescription: d\nphrase: prove\nsentence: s\n",
                 "in.txt:1003: too many acrostics: a file holds at most 200\n"
                 "in.txt:1005: phrase: the hidden phrase has 5 letters but the grid has 8 blank squares\n"}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

// The largest input allowed, next to TwoHundredAndOne above. The header does not count towards the
// 200, so each file has 201 records.
TEST_F(MakeTool, TwoHundredAcrosticsAreAccepted) {
  ASSERT_EQ(Make("author: Jo\n" + Acrostics(200)), 0) << Err();
  EXPECT_EQ(ReadBytes("puz.oqs").size(), 201 * kWork);
  EXPECT_EQ(ReadBytes("puz.OQL").size(), 201 * kPuzzle);
}

TEST_F(MakeTool, ExistingFilesNeedForce) {
  const std::string input = std::string("author: Jo\n\n") + kGood;
  for (const char* existing : {"puz.oqs", "PUZ.OQL"}) {
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove(entry.path());
    WriteBytes(existing, Bytes{9});
    EXPECT_EQ(Make(input), 1) << existing;
    EXPECT_EQ(Err(), std::string("oquilane-make: ") + existing + " already exists; use --force to replace it\n");
    EXPECT_EQ(ReadBytes(existing), Bytes{9}) << existing;
    EXPECT_EQ(Listing().size(), 2u) << existing;
  }
  // Files that look like the ones a build writes on the way are the user's:
  // they neither block a build nor are touched by one, forced or not.
  for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove(entry.path());
  const std::vector<std::string> users = {"puz.oqs.TMP", "puz.TMP", "puz.OQL.TMP"};
  for (const std::string& name : users) WriteBytes(name, Bytes{9});
  EXPECT_EQ(Make(input), 0) << Err();
  EXPECT_EQ(Make(input, {"--force"}), 0) << Err();
  for (const std::string& name : users) EXPECT_EQ(ReadBytes(name), Bytes{9}) << name;
  EXPECT_EQ(Listing().size(), 6u);

  // With --force an old working file is not added to but replaced.
  for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove(entry.path());
  ASSERT_EQ(Make(input), 0) << Err();
  const Bytes fresh = ReadBytes("puz.oqs");
  const Bytes freshPuzzle = ReadBytes("puz.OQL");
  ASSERT_EQ(Make(input, {"--force"}), 0) << Err();
  EXPECT_EQ(ReadBytes("puz.oqs"), fresh);
  EXPECT_EQ(ReadBytes("puz.OQL"), freshPuzzle);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"in.txt", "puz.OQL", "puz.oqs"}));
}

// A failure on the way removes what this run made and keeps what was there:
// with --force the old files stay whole until their replacements are.
TEST_F(MakeTool, FailedWriteKeepsTheOldFilesAndLeavesNothingElse) {
  const std::string input = std::string("author: Jo\n\n") + kGood;
  ASSERT_EQ(Make(input), 0) << Err();
  const Bytes newWork = ReadBytes("puz.oqs");
  const Bytes newPuzzle = ReadBytes("puz.OQL");
  const Bytes oldWork(kWork, 0x11), oldPuzzle(kPuzzle, 0x22);

  enum class Fail { kPuzzleWrite, kWorkRename };
  struct Case {
    const char* what;
    Fail fail;
    bool oldFiles;
    int code;
  };
  const Case cases[] = {
      {"disk full in the puzzle file", Fail::kPuzzleWrite, false, 101},
      {"disk full in the puzzle file, old files", Fail::kPuzzleWrite, true, 101},
      {"working file not renamed", Fail::kWorkRename, false, 5},
      {"working file not renamed, old files", Fail::kWorkRename, true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove(entry.path());
    if (c.oldFiles) {
      WriteBytes("puz.oqs", oldWork);
      WriteBytes("puz.OQL", oldPuzzle);
    }
    oq::testing::FaultyFiles files;
    files.failWhen = [&c](const oq::testing::FileCallInfo& call) {
      if (c.fail == Fail::kPuzzleWrite)
        return call.call == oq::testing::FileCall::kWrite && call.name.find(".OQL") != std::string::npos ? ENOSPC
                                                                                                         : 0;
      return call.call == oq::testing::FileCall::kRename && call.to == "puz.oqs" ? EACCES : 0;
    };
    const int status = Make(input, {"--force"});
    EXPECT_EQ(status, c.code);
    const std::string reason = c.fail == Fail::kPuzzleWrite ? "there is no room on the disk" : "this file may not be written";
    EXPECT_EQ(Err().rfind("oquilane-make: puz.oqs and puz.OQL could not be written: " + reason + "\nRuntime error " +
                              std::to_string(c.code) + " at ",
                          0),
              0u)
        << Err();

    if (!c.oldFiles) {
      EXPECT_EQ(Listing(), (std::vector<std::string>{"in.txt"}));
      continue;
    }
    EXPECT_EQ(Listing(), (std::vector<std::string>{"in.txt", "puz.OQL", "puz.oqs"}));
    EXPECT_EQ(ReadBytes("puz.oqs"), oldWork);
    // The puzzle file is put in place before the working file: a failure in
    // between leaves the new one, whole, beside the old working file.
    EXPECT_EQ(ReadBytes("puz.OQL"), c.fail == Fail::kPuzzleWrite ? oldPuzzle : newPuzzle);
  }
  EXPECT_NE(newWork, oldWork);
}

// Another writer of ours holding a file (a player saving into the puzzle
// file, a creator at work on the working file) for longer than a writer
// waits: the run gives up before anything is written, says which file, and
// ends with a status of its own, never a runtime error. The same for each
// file --export writes.
TEST_F(MakeTool, AFileHeldByAnotherWriterIsToldAndNothingIsWritten) {
  ASSERT_EQ(Make(std::string("author: Jo\n\n") + kGood), 0) << Err();
  ASSERT_EQ(Run({"--export", "jpz", "puz.OQL"}), 0) << Err();
  const std::vector<std::string> files = Listing();
  std::vector<Bytes> before;
  for (const std::string& name : files) before.push_back(ReadBytes(name));
  const std::string other = std::string("author: Someone Else\n\n") + kGood;
  WriteBytes("other.txt", Bytes(other.begin(), other.end()));
  const struct {
    const char* held;
    std::vector<std::string> args;
  } cases[] = {
      {"puz.oqs", {"--force", "other.txt", "puz"}},
      {"puz.OQL", {"--force", "other.txt", "puz"}},
      {"puz-1.jpz", {"--export", "jpz", "puz.OQL"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    const int fd = ::open(c.held, O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    int status = 0;
    {
      oq::testing::VirtualWaitClock clock;
      status = Run(c.args);
      EXPECT_GE(clock.NowMs(), 5000) << "gave up without waiting";
    }
    ::close(fd);
    EXPECT_EQ(status, kMakeBusy);
    EXPECT_EQ(Err(), std::string(c.held) + ": another program is writing this file; nothing was written.\n");
    std::vector<std::string> now = Listing();
    now.erase(std::remove(now.begin(), now.end(), "other.txt"), now.end());
    EXPECT_EQ(now, files);
    for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(ReadBytes(files[i]), before[i]) << files[i];
  }
  // Let go, the same run goes through.
  EXPECT_EQ(Run({"--force", "other.txt", "puz"}), 0) << Err();
}

// These tests choose NAME themselves and so use Run(); Make() always passes "puz".
TEST_F(MakeTool, NameIsPlainAndItsExtensionReplaced) {
  const std::string input = std::string("author: Jo\n\n") + kGood;
  WriteBytes("in.txt", Bytes(input.begin(), input.end()));
  for (const char* name : {"sub/puz", "", ".oqs", "p*z", "p?z", "   "}) {
    // Status 2, a wrong argument, although in.txt is a good input. ".oqs" is refused because
    // nothing is left before the extension.
    EXPECT_EQ(Run({"in.txt", name}), 2) << name;
    EXPECT_NE(Err().find("NAME must be a plain file name"), std::string::npos) << name;
    EXPECT_EQ(Listing(), (std::vector<std::string>{"in.txt"})) << name;
  }
  // The extension typed is dropped and both of the tool's own are put on, so "book.txt" gives no
  // file of that name.
  EXPECT_EQ(Run({"in.txt", "book.txt"}), 0) << Err();
  EXPECT_EQ(Listing(), (std::vector<std::string>{"book.OQL", "book.oqs", "in.txt"}));
}

// A name the creator's box refuses is refused here with the same reason, so
// that no file of this tool is cut short in the creator's and player's lists.
TEST_F(MakeTool, NameFollowsTheCreatorsLengthRule) {
  // WORDSOFWISDOM has 13 characters and ELEVENCHARS exactly 11, the most allowed. An extension
  // does not count, so ELEVENCHARS.txt passes too.
  const std::string input = std::string("author: Jo\n\n") + kGood;
  WriteBytes("in.txt", Bytes(input.begin(), input.end()));
  EXPECT_EQ(Run({"in.txt", "WORDSOFWISDOM"}), 2);
  EXPECT_NE(Err().find("WORDSOFWISDOM: At most 11 characters before \".oqs\"."), std::string::npos) << Err();
  EXPECT_EQ(Listing(), (std::vector<std::string>{"in.txt"}));
  // Asks the creator's own rule directly, so the tool's message and the creator's cannot drift
  // apart unnoticed.
  EXPECT_EQ(oq::compose::WorkFileNameProblem("WORDSOFWISDOM"), "At most 11 characters before \".oqs\".");
  for (const char* name : {"ELEVENCHARS", "ELEVENCHARS.txt"}) {
    EXPECT_EQ(oq::compose::WorkFileNameProblem(name), "") << name;
    // Both names lead to the same two files, so the second run needs --force. It stands last here,
    // which shows that options may follow the operands.
    EXPECT_EQ(Run({"in.txt", name, "--force"}), 0) << name << Err();
  }
  EXPECT_EQ(Listing(), (std::vector<std::string>{"ELEVENCHARS.OQL", "ELEVENCHARS.oqs", "in.txt"}));
}

// 2 for wrong arguments, 1 for an input that cannot be read or is refused,
// 0 for what was asked; each with its message.
TEST_F(MakeTool, ExitStatusSaysWhatWentWrong) {
  // Can be read but is no "key: value" line. Runs with wrong arguments must end with 2 before this
  // is noticed; only the plain "in.txt puz" run gets as far as reporting it, with 1.
  WriteBytes("in.txt", Bytes{'x'});
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;  // a part of standard error, or of standard output when `out`
    // Help, version and the results of --layout go to standard output, even when --layout refuses
    // a quotation and the status is 1.
    bool out = false;
  } cases[] = {
      {{}, 2, "usage: oquilane-make [--force] INPUT NAME\n"},
      {{"in.txt"}, 2, "oquilane-make: INPUT and NAME are both needed\nusage:"},
      {{"in.txt", "puz", "more"}, 2, "more than INPUT and NAME"},
      {{"--frobnicate", "in.txt", "puz"}, 2, "unknown option --frobnicate"},
      {{"in.txt", "sub/puz"}, 2, "NAME must be a plain file name"},
      {{"--layout"}, 2, "--layout needs at least one QUOTATION"},
      {{"--help", "me"}, 2, "--help takes no arguments"},
      {{"missing.txt", "puz"}, 1, "oquilane-make: cannot read missing.txt: No such file or directory\n"},
      {{".", "puz"}, 1, "oquilane-make: cannot read .: Is a directory\n"},
      {{"in.txt", "puz"}, 1, "in.txt:1: expected \"key: value\"\n"},
      {{"--layout", "too short"}, 1, "refused: The Quotation is too short.", true},
      {{"--help"}, 0, "Exit status:", true},
      {{"-h"}, 0, "Exit status:", true},
      {{"--version"}, 0, "oquilane-make (Oquilane) ", true},
  };
  for (const auto& c : cases) {
    // Names the failing case by its arguments, since the rows have no names.
    const std::string what = ::testing::PrintToString(c.args);
    EXPECT_EQ(Run(c.args), c.status) << what;
    const std::string shown = c.out ? Out() : Err();
    EXPECT_NE(shown.find(c.message), std::string::npos) << what << "\n" << shown;
  }
  EXPECT_EQ(Listing(), std::vector<std::string>{"in.txt"});
}

TEST_F(MakeTool, HelpStatesTheExitStatusesAndTheRefusedCharacters) {
  ASSERT_EQ(Run({"--help"}), 0);
  for (const char* part : {"usage: oquilane-make [--force] INPUT NAME\n"
                           "       oquilane-make --layout QUOTATION...\n",
                           "author:", "  0  the files were written", "  1  INPUT was refused",
                           "  2  wrong arguments", " 75  another program", "Commas, digits",
                           "write numbers in words"})
    EXPECT_NE(Out().find(part), std::string::npos) << part;
}

// Each refused character by itself and its code point, never as raw bytes,
// with a stand-in where one is obvious.
TEST(MakeInputCharacters, AreNamedWithTheirCodePointAndAStandIn) {
  const std::string kOnly = " (only space ! ' - . ? A-Z a-z)";
  // An empty problem means the value is accepted. Only the first refused character is reported:
  // "10 men" names the 1 and not the 0. Characters that cannot be shown, such as a tab or an
  // escape, appear by code point alone, and a byte that is not UTF-8 as \x and two hex digits.
  const struct {
    std::string value;
    std::string problem;
  } cases[] = {
      {"It's a pity - isn't it?", ""},
      {"it\u2019s", "character '\u2019' (U+2019) is not accepted: use ' instead"},
      {"\u2018quoted", "character '\u2018' (U+2018) is not accepted: use ' instead"},
      {"\u201Cquoted\u201D", "character '\u201C' (U+201C) is not accepted: use ' instead"},
      {"\"quoted\"", "character '\"' (U+0022) is not accepted: use ' instead"},
      {"now \u2013 then", "character '\u2013' (U+2013) is not accepted: use - instead"},
      {"now\u2014then", "character '\u2014' (U+2014) is not accepted: use - instead"},
      {"and so\u2026", "character '\u2026' (U+2026) is not accepted: use ... instead"},
      {"caf\u00E9", "character '\u00E9' (U+00E9) is not accepted: use e instead"},
      {"\u00C6sop", "character '\u00C6' (U+00C6) is not accepted: use AE instead"},
      {"two\u00D7three", "character '\u00D7' (U+00D7) is not accepted" + kOnly},
      {"10 men", "character '1' (U+0031) is not accepted: write numbers in words"},
      {"one, two", "character ',' (U+002C) is not accepted" + kOnly},
      {"\u20AC", "character '\u20AC' (U+20AC) is not accepted" + kOnly},
      {"\U0001F600", "character '\U0001F600' (U+1F600) is not accepted" + kOnly},
      {"a\tb", "character U+0009 (tab) is not accepted: use a space instead"},
      {"a\u00A0b", "character U+00A0 (no-break space) is not accepted: use a space instead"},
      {"a\x1B[2Jb", "character U+001B (control character) is not accepted" + kOnly},
      {"a\u0085b", "character U+0085 (control character) is not accepted" + kOnly},
      {"caf\xE9", "byte \\xE9 is not UTF-8 text"},
      {"\xC0\xA7", "byte \\xC0 is not UTF-8 text"},  // an overlong apostrophe
  };
  // Printable() keeps the control characters and broken bytes of the values out of the failure
  // message.
  for (const auto& c : cases) EXPECT_EQ(CharacterProblem(c.value), c.problem) << Printable(c.value);
}

// A file that is no input at all gets one message, not one per line.
TEST_F(MakeTool, WhatIsNoTextGetsOneMessage) {
  // Makes real puzzle files first; fed back as INPUT, they are the likeliest wrong file a user
  // would name.
  ASSERT_EQ(Make(std::string("author: Jo\n\n") + "quotation: A stitch in time saves nine men\n"
                 "description: An old saying\nphrase: proverbs\nsentence: form a word.\n"),
            0)
      << Err();
  const std::string notText = "not a text file; INPUT is the text that the puzzle is made from (see --help)\n";
  // Another NAME than "puz", so the guard on existing files cannot be what stops these runs.
  EXPECT_EQ(Run({"puz.OQL", "other"}), 1);
  EXPECT_EQ(Err(), "puz.OQL: " + notText);
  EXPECT_EQ(Run({"puz.oqs", "other"}), 1);
  EXPECT_EQ(Err(), "puz.oqs: " + notText);
  // This very program, larger than any input may be.
  EXPECT_EQ(Run({"/proc/self/exe", "other"}), 1);
  // The answer is "not a text file" and not "too large": for a file that is both, the kind of
  // content decides the message.
  EXPECT_EQ(Err(), "/proc/self/exe: " + notText);

  const struct {
    const char* what;
    std::string bytes;
    std::string errors;
  } cases[] = {
      {"NUL bytes", std::string("author: Jo\n\0\0\0\n", 15) + std::string(5000, 'x'), "in.txt: " + notText},
      {"UTF-16", std::string("\xFF\xFE" "a\0u\0t\0h\0", 10),
       "in.txt: UTF-16 text; save it as UTF-8 and try again\n"},
      {"Latin-1", "author: Jo\n\nquotation: caf\xE9 au lait\n\xE9t\xE9\n",
       "in.txt:3: not UTF-8 text (Latin-1 or Windows-1252, perhaps); save the file as UTF-8\n"},
      {"too large", std::string(4 * 1024 * 1024 + 1, '#'),
       "in.txt: too large for an input file (more than 4 MiB)\n"},
  };
  for (const auto& c : cases) {
    // puz.oqs and puz.OQL exist and --force is not given, yet the complaint is about the input, so
    // its content is judged before the guard on existing files.
    EXPECT_EQ(Make(c.bytes), 1) << c.what;
    EXPECT_EQ(Err(), c.errors) << c.what;
  }
  EXPECT_EQ(Listing(), (std::vector<std::string>{"in.txt", "puz.OQL", "puz.oqs"}));
}

// A FIFO would block in open until something writes to it, and a terminal or
// another device is no file of text: both are refused at once.
TEST_F(MakeTool, FifoAndDeviceAreRefusedWithoutWaiting) {
  // Nothing ever opens the other end, so a plain blocking open for reading would wait for good.
  ASSERT_EQ(::mkfifo("in.fifo", 0600), 0);
  ::alarm(20);  // a hang ends the test program instead of the whole run
  EXPECT_EQ(Run({"in.fifo", "puz"}), 1);
  EXPECT_EQ(Err(), "oquilane-make: cannot read in.fifo: a FIFO, not a text file\n");
  // Read as a file, this would be empty and lead to the message about a missing author; the
  // refusal has to come from the kind of file.
  EXPECT_EQ(Run({"/dev/null", "puz"}), 1);
  EXPECT_EQ(Err(), "oquilane-make: cannot read /dev/null: a device, not a text file\n");
  ::alarm(0);
  EXPECT_EQ(Listing(), std::vector<std::string>{"in.fifo"});
}

// At most 20 messages, the earliest lines first even when a later check
// finds them, then how many more there were.
TEST_F(MakeTool, TwentyMessagesAndACountOfTheRest) {
  std::string input = "author: Jo\n\nquotation: A stitch in time saves nine men\ndescription: d\nphrase: short\n"
                      "sentence: s\n";
  for (int i = 0; i < 25; ++i) input += "\n" + std::string(kGood) + "clue: x\n";
  ASSERT_EQ(Make(input), 1);
  std::string expected =
      "in.txt:5: phrase: the hidden phrase has 5 letters but the grid has 8 blank squares\n";
  for (int i = 0; i < 19; ++i)
    expected += "in.txt:" + std::to_string(12 + 6 * i) +
                ": unknown key \"clue\" (expected quotation, line1, line2, description, phrase, sentence or allow)\n";
  expected += "in.txt: 6 more problems not shown\n";
  EXPECT_EQ(Err(), expected);
  EXPECT_EQ(Listing(), std::vector<std::string>{"in.txt"});
}

// Layouts go to standard output alone. The bars make leading and trailing blank squares visible,
// and the count is squares less letters: 3 * 11 - 25 = 8 for the first quotation and 3 * 15 - 30 =
// 15 for the second.
TEST_F(MakeTool, LayoutShowsEachQuotation) {
  EXPECT_EQ(Run({"--layout", "A stitch in time saves nine men", "TO BE OR NOT TO BE THAT IS THE QUESTION"}), 0);
  EXPECT_EQ(Out(),
            "quotation: A STITCH IN TIME SAVES NINE MEN\n"
            "rows: 3\n"
            "columns: 11\n"
            "blank squares: 8\n"
            "|A STITCH IN|\n"
            "| TIME SAVES|\n"
            "| NINE MEN  |\n"
            "\n"
            "quotation: TO BE OR NOT TO BE THAT IS THE QUESTION\n"
            "rows: 3\n"
            "columns: 15\n"
            "blank squares: 15\n"
            "|TO BE OR NOT   |\n"
            "|  TO BE THAT   |\n"
            "|IS THE QUESTION|\n"
            "\n");

  // One good quotation and three that are refused, each for another reason. A refusal does not
  // stop the rest, but a single one is enough to make the status 1.
  EXPECT_EQ(Run({"--layout",
                 "WHEN IN THE COURSE OF HUMAN EVENTS IT BECOMES NECESSARY FOR ONE PEOPLE TO DISSOLVE THE BANDS",
                 "a  stitch in time", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ", "ABC DEFG HIJKLMNOPQRSTU VWXYZAB"}),
            1);
  // Quotations are shown as they are laid out, in capitals and with runs of spaces reduced to one:
  // "a  stitch in time" appears as "A STITCH IN TIME".
  EXPECT_EQ(Out(),
            "quotation: WHEN IN THE COURSE OF HUMAN EVENTS IT BECOMES NECESSARY FOR ONE PEOPLE TO DISSOLVE THE "
            "BANDS\n"
            "rows: 4\n"
            "columns: 25\n"
            "blank squares: 24\n"
            "|WHEN IN THE COURSE OF    |\n"
            "| HUMAN EVENTS IT BECOMES |\n"
            "|NECESSARY FOR ONE PEOPLE |\n"
            "|    TO DISSOLVE THE BANDS|\n"
            "\n"
            "quotation: A STITCH IN TIME\n"
            "refused: The Quotation is too short. The minimum is 31 letters.\n"
            "\n"
            "quotation: ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ\n"
            "refused: The Acrostic will not line up correctly. Try again or press Esc\n"
            "\n"
            "quotation: ABC DEFG HIJKLMNOPQRSTU VWXYZAB\n"
            "refused: The Acrostic has too many spaces. Try again or press Esc\n"
            "\n");
  // Run() was called without Make(), so not even in.txt is there; --layout writes no file.
  EXPECT_EQ(Listing(), std::vector<std::string>{});
}

}  // namespace
}  // namespace oq::make
