// The byte layouts of the acrostic record and the working record, checked
// against bytes placed by hand at their offsets rather than against the codec's
// own constants.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "puzzle/acrostic_record.h"
#include "puzzle/work_record.h"

namespace oq::puzzle {
namespace {

// The standard fixes the output of mt19937 for a given seed, so a failing seed fails again with
// the same bytes on another run or machine. The low eight bits of each number are used.
template <std::size_t N>
std::array<uint8_t, N> RandomBytes(unsigned seed) {
  std::mt19937 gen(seed);
  std::array<uint8_t, N> bytes{};
  for (auto& b : bytes) b = static_cast<uint8_t>(gen());
  return bytes;
}

// The fields follow one another without padding: two 2-byte sizes, a length byte with 50 text
// bytes from 4, 38 columns of eight 7-byte cells from 55, the sentence from 2183, the filler count
// at 2234 and 38 filler cells from 2236. That ends at 2236 + 266 = 2502. A compiler's struct
// layout need not match this, so bytes are checked one by one.
TEST(AcrosticCodecTest, EncodesEveryFieldAtItsOffset) {
  AcrosticRecord r;
  r.columns = 29;
  // As 16 bits this is 0xFFFE, stored low byte first as FE FF.
  r.rows = -2;  // a negative value shows the sign is kept in two's complement
  r.description = "CLUE";
  r.cell(1, 1) = Cell{21, 5, 'A', ' ', 0, 0};
  r.cell(3, 6) = Cell{25, 13, 'B', 'B', -3, 1};
  // The last cell fills bytes 2176 to 2182, right up to the sentence's length byte at 2183. Its
  // origin has two different bytes, so a swapped byte order would show as 07 08.
  r.cell(38, 8) = Cell{80, 25, 'Z', 'Y', 0x0708, 1};
  r.completionSentence = "END";
  r.fillerCount = 0x1234;
  r.fillerRow[0] = Cell{37, 13, 'H', ' ', 0, 0};
  r.fillerRow[37] = Cell{75, 13, 'Q', 219, 0, 0};

  AcrosticBytes b = EncodeAcrostic(r);
  EXPECT_EQ(b[0], 29);
  EXPECT_EQ(b[1], 0);
  EXPECT_EQ(b[2], 0xFE);
  EXPECT_EQ(b[3], 0xFF);
  EXPECT_EQ(b[4], 4);
  EXPECT_EQ(std::string(b.begin() + 5, b.begin() + 9), "CLUE");
  // Cell (c, r) starts at 55 + 56 (c - 1) + 7 (r - 1).
  const uint8_t first[7] = {21, 5, 'A', ' ', 0, 0, 0};
  EXPECT_TRUE(std::equal(first, first + 7, b.begin() + 55));
  // Column 3, row 6 starts at 55 + 112 + 35 = 202. Cells run down a column before moving to the
  // next, and the origin -3 is 0xFFFD, stored as FD FF.
  const uint8_t middle[7] = {25, 13, 'B', 'B', 0xFD, 0xFF, 1};
  EXPECT_TRUE(std::equal(middle, middle + 7, b.begin() + 55 + 56 * 2 + 7 * 5));
  const uint8_t last[7] = {80, 25, 'Z', 'Y', 0x08, 0x07, 1};
  EXPECT_TRUE(std::equal(last, last + 7, b.begin() + 55 + 56 * 37 + 7 * 7));
  EXPECT_EQ(b[2183], 3);
  EXPECT_EQ(std::string(b.begin() + 2184, b.begin() + 2187), "END");
  EXPECT_EQ(b[2234], 0x34);
  EXPECT_EQ(b[2235], 0x12);
  const uint8_t filler1[7] = {37, 13, 'H', ' ', 0, 0, 0};
  EXPECT_TRUE(std::equal(filler1, filler1 + 7, b.begin() + 2236));
  const uint8_t filler38[7] = {75, 13, 'Q', 219, 0, 0, 0};
  EXPECT_TRUE(std::equal(filler38, filler38 + 7, b.begin() + 2236 + 7 * 37));

  AcrosticRecord back = DecodeAcrostic(b.data());
  EXPECT_EQ(back, r);
  EXPECT_EQ(back.cell(3, 6).origin, -3);
}

// Decoding is tested without the encoder, so a mistake made the same way in both directions cannot
// cancel out.
TEST(AcrosticCodecTest, DecodesHandMadeBytes) {
  AcrosticBytes b{};
  b[0] = 0x05;  // columns 5
  b[2] = 0x03;  // rows 3
  b[4] = 2;
  b[5] = 'H';
  b[6] = 'I';
  uint8_t* cell = b.data() + 55 + 56 * 4 + 7 * 4;  // column 5, row 5
  cell[0] = 45;
  cell[1] = 11;
  cell[2] = 'E';
  cell[3] = 'E';
  // FF 7F is 0x7FFF, the largest value a signed 16-bit origin can hold.
  cell[4] = 0xFF;
  cell[5] = 0x7F;
  cell[6] = 1;
  b[2183] = 1;
  b[2184] = '!';
  // Both bytes FF must come back as -1, not 65535, because the count is signed.
  b[2234] = 0xFF;
  b[2235] = 0xFF;
  b[2236 + 7 * 2 + 3] = 219;  // filler entry 3, shown

  AcrosticRecord r = DecodeAcrostic(b.data());
  EXPECT_EQ(r.columns, 5);
  EXPECT_EQ(r.rows, 3);
  EXPECT_EQ(r.description.str(), "HI");
  EXPECT_EQ(r.cell(5, 5), (Cell{45, 11, 'E', 'E', 32767, 1}));
  EXPECT_EQ(r.completionSentence.str(), "!");
  EXPECT_EQ(r.fillerCount, -1);
  EXPECT_EQ(r.fillerRow[2].shown, 219);
}

TEST(AcrosticCodecTest, KeepsBytesBeyondTextLengthsAndRoundTripsAnyRecord) {
  for (unsigned seed : {1u, 2u, 3u}) {
    auto bytes = RandomBytes<format::kAcrosticSize>(seed);
    // The other length bytes stay random and may exceed their field's capacity. The round trip
    // therefore also requires that decoding keeps a length as it was read instead of correcting
    // it.
    bytes[4] = 3;  // a short description over 47 bytes of left-overs
    AcrosticRecord r = DecodeAcrostic(bytes.data());
    EXPECT_EQ(r.description.bytes[10], bytes[4 + 1 + 10]);
    EXPECT_EQ(EncodeAcrostic(r), bytes) << "seed " << seed;

    r.description = "AB";  // a shorter text keeps the tail it overwrote
    AcrosticBytes again = EncodeAcrostic(r);
    EXPECT_EQ(again[4], 2);
    // Text bytes 2 and 49 are the first one past the new length and the last of the field, at
    // record offsets 7 and 54.
    EXPECT_EQ(again[4 + 1 + 2], bytes[4 + 1 + 2]);
    EXPECT_EQ(again[4 + 1 + 49], bytes[4 + 1 + 49]);
  }
}

TEST(FixedTextTest, LongerValueIsCutAndDamagedLengthIsClamped) {
  FixedText<5> t;
  t = "ABCDEFG";
  EXPECT_EQ(t.length, 5);
  EXPECT_EQ(t.str(), "ABCDE");
  // The clamp belongs to reading the text: str() stops at the capacity of 5 whatever the length
  // field says.
  t.length = 200;  // as a damaged file may hold it
  EXPECT_EQ(t.str(), "ABCDE");
}

// Two 51-byte quote lines and four 39-byte layout lines take 102 + 156 = 258 bytes, where the
// acrostic begins. Every acrostic offset is shifted by that much: its cells start at 258 + 55 =
// 313 and its sentence at 258 + 2183 = 2441. The hidden phrase follows at 258 + 2502 = 2760 and
// the deletion mark at 2799.
TEST(WorkCodecTest, EncodesEveryFieldAtItsOffset) {
  WorkRecord w;
  w.quoteLine1 = "FIRST";
  w.quoteLine2 = "SECOND";
  w.layoutLines[0] = "L1";
  w.layoutLines[3] = "L4";
  w.acrostic.columns = 7;
  w.acrostic.rows = 4;
  w.acrostic.description = "D";
  w.acrostic.cell(2, 1) = Cell{29, 4, 'X', ' ', 0, 0};
  w.acrostic.completionSentence = "S";
  w.acrostic.fillerCount = -5;
  w.acrostic.fillerRow[1] = Cell{1, 13, 'F', ' ', 0, 0};
  w.hiddenPhrase = "HIDDEN";
  w.deleted = 1;

  WorkBytes b = EncodeWork(w);
  EXPECT_EQ(b[0], 5);
  EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 6), "FIRST");
  EXPECT_EQ(b[51], 6);
  EXPECT_EQ(std::string(b.begin() + 52, b.begin() + 58), "SECOND");
  EXPECT_EQ(b[102], 2);
  EXPECT_EQ(b[103], 'L');
  EXPECT_EQ(b[102 + 39 * 3], 2);
  EXPECT_EQ(b[102 + 39 * 3 + 2], '4');
  EXPECT_EQ(b[258], 7);
  EXPECT_EQ(b[260], 4);
  EXPECT_EQ(b[262], 1);
  EXPECT_EQ(b[263], 'D');
  const uint8_t square[7] = {29, 4, 'X', ' ', 0, 0, 0};
  // Column 2, row 1 lies one whole column of eight cells, 56 bytes, after the first cell.
  EXPECT_TRUE(std::equal(square, square + 7, b.begin() + 313 + 56));
  EXPECT_EQ(b[2441], 1);
  EXPECT_EQ(b[2442], 'S');
  EXPECT_EQ(b[2492], 0xFB);
  EXPECT_EQ(b[2493], 0xFF);
  EXPECT_EQ(b[2494 + 7], 1);
  EXPECT_EQ(b[2494 + 7 + 2], 'F');
  EXPECT_EQ(b[2760], 6);
  EXPECT_EQ(std::string(b.begin() + 2761, b.begin() + 2767), "HIDDEN");
  EXPECT_EQ(b[2799], 1);

  // The embedded acrostic is byte for byte the 2502-byte record.
  AcrosticBytes alone = EncodeAcrostic(w.acrostic);
  EXPECT_TRUE(std::equal(alone.begin(), alone.end(), b.begin() + 258));
  EXPECT_EQ(DecodeWork(b.data()), w);
}

TEST(WorkCodecTest, RoundTripsAnyRecord) {
  for (unsigned seed : {7u, 8u}) {
    auto bytes = RandomBytes<format::kWorkSize>(seed);
    // No byte is set by hand here, so every length, size and mark must survive even with values no
    // sound record would hold.
    EXPECT_EQ(EncodeWork(DecodeWork(bytes.data())), bytes) << "seed " << seed;
  }
}

// A failed comparison of records must show what differs, not 2502 bytes.
TEST(RecordPrintTest, RecordsPrintTheirTextsAndCellsRowByRow) {
  EXPECT_EQ(::testing::PrintToString(Cell{25, 13, 'B', 219, -3, 1}),
            "{at 25,13 answer 'B' shown 219 origin -3 highlight 1}");

  FixedText<8> stale;
  stale.assign("ABCDE");
  stale.assign("AB");  // "CDE" stays behind the length
  EXPECT_EQ(::testing::PrintToString(stale), "\"AB\" then \"CDE\"");

  AcrosticRecord r;
  r.columns = 2;
  r.rows = 1;
  r.description = "CLUE";
  r.cell(1, 1) = Cell{21, 5, 'A', ' ', 0, 0};
  r.cell(2, 1) = Cell{23, 5, 219, 219, 0, 0};
  r.cell(2, 5) = Cell{23, 13, 'X', 'X', 2, 1};
  // Rows 2 to 4 and 6 to 8 are left out. Row 1 has only zero origins and highlights and prints
  // neither, while row 5 prints both for each column, with its unset first cell as \x00 at 0,0.
  EXPECT_EQ(::testing::PrintToString(r),
            "{columns 2, rows 1, description \"CLUE\", completionSentence \"\", fillerCount 0\n"
            "  row 1: answer \"A\\xDB\" shown \" \\xDB\" at 21,5 23,5\n"
            "  row 5: answer \"\\x00X\" shown \"\\x00X\" origin 0 2 highlight 01 at 0,0 23,13}");

  WorkRecord w;
  w.acrostic = r;
  w.hiddenPhrase = "HI";
  const std::string printed = ::testing::PrintToString(w);
  EXPECT_NE(printed.find("hiddenPhrase \"HI\""), std::string::npos) << printed;
  EXPECT_NE(printed.find("row 5: answer"), std::string::npos) << printed;
  // GoogleTest falls back to a dump beginning "N-byte object" for a type it has no printer for, so
  // its absence shows that the nested records are printed too.
  EXPECT_EQ(printed.find("-byte object"), std::string::npos) << printed;
}

}  // namespace
}  // namespace oq::puzzle
