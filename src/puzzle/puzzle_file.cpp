// Record I/O of the puzzle file and the start-position reset.
#include "puzzle/puzzle_file.h"

#include <algorithm>
#include <cstddef>

#include "puzzle/globals.h"

namespace oq::puzzle {

namespace {

using platform::MakeSite;

// Moves records between one shared file handle and the working record: a read fills a local byte
// buffer and decodes it, a save encodes the working record and hands the bytes to the handle.
// OpenPuzzleFile comes first, since the other operations use the file it left open. Opening,
// reading and listing all overwrite the same working record, so changes not yet saved are lost.
constexpr uint16_t kSegment = 0x0002;

void ReadNextRecord(AcrosticRecord& into, platform::IoSite site) {
  AcrosticBytes bytes{};
  PuzzleFileHandle().Read(bytes.data(), site);
  into = DecodeAcrostic(bytes.data());
}

void ReadRecord(long n, AcrosticRecord& into, platform::IoSite seekSite, platform::IoSite readSite) {
  PuzzleFileHandle().Seek(n, seekSite);
  ReadNextRecord(into, readSite);
}

}  // namespace

platform::RecordFile& PuzzleFileHandle() {
  static platform::RecordFile file(format::kAcrosticSize);
  return file;
}

bool OpenPuzzleFile(const std::string& name) {
  platform::RecordFile& file = PuzzleFileHandle();
  file.Assign(name);
  // Playing needs no more than reading; whether a save may write is asked
  // when the player saves.
  file.Reset(MakeSite(kSegment, 0x0010), platform::Access::kRead);
  const long records = file.Size(MakeSite(kSegment, 0x0014));
  // The bounds count the header too: a file of one record is accepted and has zero acrostics. On
  // refusal the working record and the author name keep their earlier values.
  if (records < 1 || records > 1 + kMaxAcrostics) {
    file.Close();
    return false;
  }
  ReadRecord(0, WorkingRecord(), MakeSite(kSegment, 0x0018), MakeSite(kSegment, 0x0020));
  CurrentAuthorName() = WorkingRecord().description.str();
  return true;
}

int16_t AcrosticCount() {
  long records = PuzzleFileHandle().Size(MakeSite(kSegment, 0x0030));
  // An empty file would give -1, hence the lower bound; the upper one keeps the cast within int16.
  return static_cast<int16_t>(std::clamp(records - 1, 0L, 32767L));
}

void ReadAcrostic(int n) {
  ReadRecord(n, WorkingRecord(), MakeSite(kSegment, 0x0048), MakeSite(kSegment, 0x0050));
}

SaveResult WriteAcrostic(int n) {
  AcrosticBytes bytes = EncodeAcrostic(WorkingRecord());
  return PuzzleFileHandle().ReplaceRecord(n, bytes.data(), MakeSite(kSegment, 0x0070));
}

void ClosePuzzleFile() { PuzzleFileHandle().Close(); }

std::vector<std::string> ListAcrostics() {
  int count = std::min<int>(AcrosticCount(), kMaxListedAcrostics);
  std::vector<std::string> entries;
  entries.reserve(static_cast<std::size_t>(count));
  // Reading the header by number leaves the file at record 1, so the loop can read on without
  // seeking.
  ReadRecord(0, WorkingRecord(), MakeSite(kSegment, 0x0098), MakeSite(kSegment, 0x00A0));
  for (int q = 1; q <= count; ++q) {
    ReadNextRecord(WorkingRecord(), MakeSite(kSegment, 0x00A8));
    entries.push_back(WorkingRecord().description.str());
  }
  return entries;
}

void RestoreStartPosition(AcrosticRecord& record) {
  int rows = UsedRows(record);
  int columns = UsedColumns(record);
  for (int c = 1; c <= columns; ++c) {
    for (int r = 1; r <= rows; ++r) {
      Cell& square = record.cell(c, r);
      // A letter's square starts empty and a space in the answer becomes the blank mark. With 3
      // rows, squares are rows 1 to 3 and their pools rows 5 to 7; rows 4 and 8 stay untouched.
      square.shown = square.answer == ' ' ? kBlankSquare : static_cast<uint8_t>(' ');
      Cell& pool = record.cell(c, 4 + r);
      pool.shown = pool.answer;
    }
  }
}

void RestoreStartPosition() { RestoreStartPosition(WorkingRecord()); }

}  // namespace oq::puzzle
