// Sizes and offsets of the stored records, in one place. Records are encoded
// and decoded field by field at these offsets, little-endian; no struct is
// ever written to disk as it lies in memory.
#pragma once

#include <cstddef>

namespace oq::puzzle::format {

// Cell, 7 bytes.
constexpr std::size_t kCellSize = 7;
constexpr std::size_t kCellScreenColumn = 0;
constexpr std::size_t kCellScreenRow = 1;
constexpr std::size_t kCellAnswer = 2;
constexpr std::size_t kCellShown = 3;
constexpr std::size_t kCellOrigin = 4;  // int16
constexpr std::size_t kCellHighlight = 6;

constexpr int kMaxColumns = 38;
constexpr int kCellRows = 8;

// Capacities of the texts, in characters: each is stored as a length byte
// and this many bytes. The screens' fields, the make tool's limits and its
// help are these.
constexpr int kDescriptionLength = 50;
constexpr int kSentenceLength = 50;
constexpr int kQuoteLineLength = 50;
constexpr int kLayoutLineLength = 38;
constexpr int kHiddenPhraseLength = 38;
// The author's name is the header record's description, of which the
// creator's field and the make tool take this many characters.
constexpr int kAuthorLength = 25;

// AcrosticRecord, 2502 bytes.
constexpr std::size_t kAcrosticSize = 2502;
constexpr std::size_t kColumns = 0;             // int16
constexpr std::size_t kRows = 2;                // int16
constexpr std::size_t kDescription = 4;         // text
constexpr std::size_t kCells = 55;              // 38 x 8 cells, column-major
constexpr std::size_t kCompletionSentence = 2183;  // text
constexpr std::size_t kFillerCount = 2234;      // int16
constexpr std::size_t kFillerRow = 2236;        // 38 cells
constexpr std::size_t kCellsSize = kMaxColumns * kCellRows * kCellSize;  // 2128
constexpr std::size_t kFillerRowSize = kMaxColumns * kCellSize;          // 266

// WorkRecord, 2800 bytes.
constexpr std::size_t kWorkSize = 2800;
constexpr std::size_t kQuoteLine1 = 0;     // text
constexpr std::size_t kQuoteLine2 = 51;    // text
constexpr std::size_t kLayoutLines = 102;  // 4 texts
constexpr std::size_t kLayoutLineSize = 1 + kLayoutLineLength;
constexpr std::size_t kEmbeddedAcrostic = 258;  // the AcrosticRecord
constexpr std::size_t kHiddenPhrase = 2760;     // text
constexpr std::size_t kDeleted = 2799;

static_assert(kCells + kCellsSize == kCompletionSentence, "cells end where the sentence starts");
static_assert(kFillerRow + kFillerRowSize == kAcrosticSize, "filler row ends the record");
static_assert(kEmbeddedAcrostic + kAcrosticSize == kHiddenPhrase, "embedded record ends at 2760");
static_assert(kLayoutLines + 4 * kLayoutLineSize == kEmbeddedAcrostic, "layout lines end at 258");
static_assert(kQuoteLine1 + 1 + kQuoteLineLength == kQuoteLine2 && kQuoteLine2 + 1 + kQuoteLineLength == kLayoutLines,
              "quotation lines end at 102");
static_assert(kHiddenPhrase + 1 + kHiddenPhraseLength == kDeleted && kDeleted + 1 == kWorkSize,
              "deletion mark ends the record");
static_assert(kDescription + 1 + kDescriptionLength == kCells &&
                  kCompletionSentence + 1 + kSentenceLength == kFillerCount,
              "texts end where the next field starts");
static_assert(kAuthorLength <= kDescriptionLength, "the author's name fits the header's description");

}  // namespace oq::puzzle::format
