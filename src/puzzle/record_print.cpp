// Readable forms of the records and their parts, so that a failed comparison
// shows texts and cells instead of thousands of raw bytes. The byte-exact
// forms are the codecs' (acrostic_record.cpp, work_record.cpp).
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "puzzle/acrostic_record.h"
#include "puzzle/work_record.h"

namespace oq::puzzle {

namespace {

void PutByte(std::ostream& os, uint8_t b, char quote) {
  static const char kHex[] = "0123456789ABCDEF";
  if (b >= 0x20 && b < 0x7F && b != '\\' && b != quote)
    os << static_cast<char>(b);
  else
    os << "\\x" << kHex[b >> 4] << kHex[b & 15];
}

void PutQuoted(std::ostream& os, const uint8_t* bytes, std::size_t n) {
  os << '"';
  for (std::size_t i = 0; i < n; ++i) PutByte(os, bytes[i], '"');
  os << '"';
}

// A cell's character: 'A', or its number when it is not printable ASCII.
void PutCellByte(std::ostream& os, uint8_t b) {
  if (b >= 0x20 && b < 0x7F && b != '\'' && b != '\\')
    os << '\'' << static_cast<char>(b) << '\'';
  else
    os << static_cast<int>(b);
}

bool IsZero(const Cell& cell) { return cell == Cell{}; }

// One row of cells (of the grid, the pools or the filler row), up to its
// last cell that is not all zeros; nothing at all when every cell is.
template <typename CellAt>
void PutRow(std::ostream& os, const std::string& label, int count, CellAt cellAt) {
  int used = count;
  while (used > 0 && IsZero(cellAt(used))) --used;
  if (used == 0) return;
  std::string answers, shown;
  bool anyOrigin = false, anyHighlight = false;
  for (int c = 1; c <= used; ++c) {
    answers += static_cast<char>(cellAt(c).answer);
    shown += static_cast<char>(cellAt(c).shown);
    anyOrigin = anyOrigin || cellAt(c).origin != 0;
    anyHighlight = anyHighlight || cellAt(c).highlight != 0;
  }
  os << "\n  " << label << ": answer ";
  PutQuoted(os, reinterpret_cast<const uint8_t*>(answers.data()), answers.size());
  os << " shown ";
  PutQuoted(os, reinterpret_cast<const uint8_t*>(shown.data()), shown.size());
  if (anyOrigin) {
    os << " origin";
    for (int c = 1; c <= used; ++c) os << ' ' << cellAt(c).origin;
  }
  if (anyHighlight) {
    os << " highlight ";
    for (int c = 1; c <= used; ++c) os << static_cast<int>(cellAt(c).highlight);
  }
  os << " at";
  for (int c = 1; c <= used; ++c)
    os << ' ' << static_cast<int>(cellAt(c).screenColumn) << ',' << static_cast<int>(cellAt(c).screenRow);
}

}  // namespace

void PrintFixedText(std::ostream& os, uint8_t length, const uint8_t* bytes, std::size_t capacity) {
  const std::size_t n = length > capacity ? capacity : length;
  PutQuoted(os, bytes, n);
  if (length > capacity) os << " (length " << static_cast<int>(length) << ")";
  std::size_t end = capacity;
  while (end > n && bytes[end - 1] == 0) --end;
  if (end > n) {
    os << " then ";
    PutQuoted(os, bytes + n, end - n);
  }
}

std::ostream& operator<<(std::ostream& os, const Cell& cell) {
  os << "{at " << static_cast<int>(cell.screenColumn) << ',' << static_cast<int>(cell.screenRow) << " answer ";
  PutCellByte(os, cell.answer);
  os << " shown ";
  PutCellByte(os, cell.shown);
  return os << " origin " << cell.origin << " highlight " << static_cast<int>(cell.highlight) << '}';
}

std::ostream& operator<<(std::ostream& os, const AcrosticRecord& r) {
  os << "{columns " << r.columns << ", rows " << r.rows << ", description " << r.description
     << ", completionSentence " << r.completionSentence << ", fillerCount " << r.fillerCount;
  for (int row = 1; row <= format::kCellRows; ++row)
    PutRow(os, "row " + std::to_string(row), format::kMaxColumns,
           [&](int c) -> const Cell& { return r.cells[c - 1][row - 1]; });
  PutRow(os, "filler", format::kMaxColumns, [&](int c) -> const Cell& { return r.fillerRow[c - 1]; });
  return os << '}';
}

std::ostream& operator<<(std::ostream& os, const WorkRecord& w) {
  os << "{quoteLine1 " << w.quoteLine1 << ", quoteLine2 " << w.quoteLine2 << ", layoutLines";
  for (const auto& line : w.layoutLines) os << ' ' << line;
  return os << ", hiddenPhrase " << w.hiddenPhrase << ", deleted " << static_cast<int>(w.deleted)
            << ",\n acrostic " << w.acrostic << '}';
}

}  // namespace oq::puzzle
