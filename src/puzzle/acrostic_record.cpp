// The AcrosticRecord codec and the bounded views of its size.
#include "puzzle/acrostic_record.h"

#include <algorithm>

namespace oq::puzzle {

using namespace format;

// Converts records to and from their stored bytes, with encoder and decoder using the same
// offsets, so a field changed in one must change in the other. Sizes are stored and read as they
// are; only UsedColumns and UsedRows cut them, when a loop asks.
int16_t ReadInt16(const uint8_t* p) {
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

void WriteInt16(uint8_t* p, int16_t v) {
  // Going through unsigned keeps the shift well defined for negative values: -2 becomes 0xFFFE,
  // stored as FE FF.
  auto u = static_cast<uint16_t>(v);
  p[0] = static_cast<uint8_t>(u & 0xFF);
  p[1] = static_cast<uint8_t>(u >> 8);
}

void EncodeCell(const Cell& cell, uint8_t* out) {
  out[kCellScreenColumn] = cell.screenColumn;
  out[kCellScreenRow] = cell.screenRow;
  out[kCellAnswer] = cell.answer;
  out[kCellShown] = cell.shown;
  WriteInt16(out + kCellOrigin, cell.origin);
  out[kCellHighlight] = cell.highlight;
}

Cell DecodeCell(const uint8_t* in) {
  Cell cell;
  cell.screenColumn = in[kCellScreenColumn];
  cell.screenRow = in[kCellScreenRow];
  cell.answer = in[kCellAnswer];
  cell.shown = in[kCellShown];
  cell.origin = ReadInt16(in + kCellOrigin);
  cell.highlight = in[kCellHighlight];
  return cell;
}

void EncodeAcrostic(const AcrosticRecord& r, uint8_t* out) {
  WriteInt16(out + kColumns, r.columns);
  WriteInt16(out + kRows, r.rows);
  EncodeText(r.description, out + kDescription);
  // Cells lie column after column: column 3, row 6 (c = 2, row = 5) is cell 2 * 8 + 5 = 21,
  // counted from 0.
  for (int c = 0; c < kMaxColumns; ++c)
    for (int row = 0; row < kCellRows; ++row)
      EncodeCell(r.cells[c][row], out + kCells + (c * kCellRows + row) * kCellSize);
  EncodeText(r.completionSentence, out + kCompletionSentence);
  WriteInt16(out + kFillerCount, r.fillerCount);
  for (int i = 0; i < kMaxColumns; ++i) EncodeCell(r.fillerRow[i], out + kFillerRow + i * kCellSize);
}

AcrosticBytes EncodeAcrostic(const AcrosticRecord& record) {
  AcrosticBytes bytes{};
  EncodeAcrostic(record, bytes.data());
  return bytes;
}

// A stored -3 gives 0, so loops do nothing; 500 gives 38.
int UsedColumns(const AcrosticRecord& record) { return std::clamp<int>(record.columns, 0, kMaxColumns); }

// Half the cell rows are grid and half pool, so one count of at most 4 serves both.
int UsedRows(const AcrosticRecord& record) { return std::clamp<int>(record.rows, 0, kCellRows / 2); }

AcrosticRecord DecodeAcrostic(const uint8_t* in) {
  AcrosticRecord r;
  r.columns = ReadInt16(in + kColumns);
  r.rows = ReadInt16(in + kRows);
  r.description = DecodeText<kDescriptionLength>(in + kDescription);
  for (int c = 0; c < kMaxColumns; ++c)
    for (int row = 0; row < kCellRows; ++row)
      r.cells[c][row] = DecodeCell(in + kCells + (c * kCellRows + row) * kCellSize);
  r.completionSentence = DecodeText<kSentenceLength>(in + kCompletionSentence);
  r.fillerCount = ReadInt16(in + kFillerCount);
  for (int i = 0; i < kMaxColumns; ++i) r.fillerRow[i] = DecodeCell(in + kFillerRow + i * kCellSize);
  return r;
}

}  // namespace oq::puzzle
