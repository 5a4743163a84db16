// One acrostic as the program holds it in memory, and its byte-exact codec.
// The 2502-byte stored form is the record of a puzzle file (record 0 being
// the header, whose description holds the author's name) and also sits inside
// the creator's working record (work_record.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "puzzle/record_format.h"

namespace oq::puzzle {

// A length-prefixed text of fixed capacity. Assigning a longer value cuts it;
// the bytes beyond the length are kept as they were, so a record decoded and
// encoded again is byte-identical.
template <std::size_t Capacity>
struct FixedText {
  uint8_t length = 0;
  std::array<uint8_t, Capacity> bytes{};

  static constexpr std::size_t kCapacity = Capacity;
  std::string str() const {
    std::size_t n = length > Capacity ? Capacity : length;
    return std::string(reinterpret_cast<const char*>(bytes.data()), n);
  }
  void assign(const std::string& s) {
    std::size_t n = s.size() > Capacity ? Capacity : s.size();
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(s[i]);
    length = static_cast<uint8_t>(n);
  }
  FixedText& operator=(const std::string& s) {
    assign(s);
    return *this;
  }
  bool operator==(const FixedText& o) const { return length == o.length && bytes == o.bytes; }
};

constexpr uint8_t kBlankSquare = 219;

struct Cell {
  uint8_t screenColumn = 0;
  uint8_t screenRow = 0;
  uint8_t answer = 0;
  uint8_t shown = 0;
  int16_t origin = 0;
  uint8_t highlight = 0;
  bool operator==(const Cell& o) const {
    return screenColumn == o.screenColumn && screenRow == o.screenRow && answer == o.answer &&
           shown == o.shown && origin == o.origin && highlight == o.highlight;
  }
};

// Whether the cell's stored position is a cell of the 80 x 25 screen.
inline bool IsOnScreen(const Cell& cell) {
  return cell.screenColumn >= 1 && cell.screenColumn <= 80 && cell.screenRow >= 1 && cell.screenRow <= 25;
}

struct AcrosticRecord {
  int16_t columns = 0;
  int16_t rows = 0;
  FixedText<format::kDescriptionLength> description;
  // cells[c - 1][r - 1]: column c (1..38), row r (1..4 grid, 5..8 pool).
  std::array<std::array<Cell, format::kCellRows>, format::kMaxColumns> cells{};
  FixedText<format::kSentenceLength> completionSentence;
  int16_t fillerCount = 0;
  std::array<Cell, format::kMaxColumns> fillerRow{};

  // Column and row from 1; no range check beyond what the array allows.
  Cell& cell(int column, int row) { return cells.at(column - 1).at(row - 1); }
  const Cell& cell(int column, int row) const { return cells.at(column - 1).at(row - 1); }
  bool operator==(const AcrosticRecord& o) const {
    return columns == o.columns && rows == o.rows && description == o.description &&
           cells == o.cells && completionSentence == o.completionSentence &&
           fillerCount == o.fillerCount && fillerRow == o.fillerRow;
  }
};

// Readable forms for test failures and debugging (record_print.cpp): texts
// quoted, with the bytes kept past the length shown when any is non-zero;
// bytes outside printable ASCII as \xNN; a record row by row, leaving out
// rows and fields that hold only zeros.
void PrintFixedText(std::ostream& os, uint8_t length, const uint8_t* bytes, std::size_t capacity);
template <std::size_t N>
std::ostream& operator<<(std::ostream& os, const FixedText<N>& text) {
  PrintFixedText(os, text.length, text.bytes.data(), N);
  return os;
}
std::ostream& operator<<(std::ostream& os, const Cell& cell);
std::ostream& operator<<(std::ostream& os, const AcrosticRecord& record);

// `columns` and `rows` cut to what the cell arrays hold (0..38 and 0..4), so
// that a damaged record can never send a loop outside them. Records that
// passed the record check come through unchanged.
int UsedColumns(const AcrosticRecord& record);
int UsedRows(const AcrosticRecord& record);

using AcrosticBytes = std::array<uint8_t, format::kAcrosticSize>;

// Field-by-field codec. `out` points at kAcrosticSize bytes.
void EncodeAcrostic(const AcrosticRecord& record, uint8_t* out);
AcrosticRecord DecodeAcrostic(const uint8_t* in);
AcrosticBytes EncodeAcrostic(const AcrosticRecord& record);

// Little-endian helpers shared by the codecs.
int16_t ReadInt16(const uint8_t* p);
void WriteInt16(uint8_t* p, int16_t v);
void EncodeCell(const Cell& cell, uint8_t* out);
Cell DecodeCell(const uint8_t* in);
template <std::size_t N>
void EncodeText(const FixedText<N>& t, uint8_t* out) {
  out[0] = t.length;
  for (std::size_t i = 0; i < N; ++i) out[1 + i] = t.bytes[i];
}
template <std::size_t N>
FixedText<N> DecodeText(const uint8_t* in) {
  FixedText<N> t;
  t.length = in[0];
  for (std::size_t i = 0; i < N; ++i) t.bytes[i] = in[1 + i];
  return t;
}

}  // namespace oq::puzzle
