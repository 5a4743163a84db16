// Record I/O of the creator's working file, and its writes that take
// another program's changes into account.
#include "puzzle/work_file.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <vector>

#include "platform/files/atomic_write.h"
#include "platform/files/file_ops.h"
#include "puzzle/puzzle_file.h"

namespace oq::puzzle {

namespace {

using platform::MakeSite;
using platform::RecordFile;

constexpr uint16_t kSegment = 0x0003;
constexpr std::size_t kSize = format::kWorkSize;
// Each round that finds the name moved on saw another writer finish; a few
// are plenty unless a program rewrites the file in a loop.
constexpr int kRounds = 20;

// The acrostics written by this run's Adds and Edits, marks cleared: what a
// stale Quit must not lose.
std::vector<WorkBytes>& WrittenHere() {
  static std::vector<WorkBytes> written;
  return written;
}

// Set once a write of this run found the file changed by another program.
bool& OthersWrote() {
  static bool wrote = false;
  return wrote;
}

WorkBytes Unmarked(WorkBytes bytes) {
  bytes[format::kDeleted] = 0;
  return bytes;
}

bool SameButMark(const WorkBytes& a, const WorkBytes& b) {
  return std::equal(a.begin(), a.begin() + format::kDeleted, b.begin());
}

void Forget(const WorkBytes& record) {
  auto& written = WrittenHere();
  written.erase(
      std::remove_if(written.begin(), written.end(), [&](const WorkBytes& w) { return SameButMark(w, record); }),
      written.end());
}

void Remember(const WorkBytes& record) {
  Forget(record);
  WrittenHere().push_back(Unmarked(record));
}

long WholeRecords(const RecordFile& file) {
  const platform::FileIdentity* id = file.Identity();
  return id ? static_cast<long>(id->size / static_cast<off_t>(kSize)) : 0;
}

// The handle's whole records, `record` at `at` (at == count appends it).
platform::FileContent WithRecordAt(RecordFile& file, long at, long count, const WorkBytes& record) {
  return [&file, at, count, &record](platform::FileOps& ops, int out) {
    WorkBytes bytes;
    for (long n = 0; n < count; ++n) {
      const uint8_t* from = record.data();
      if (n != at) {
        if (!file.ReadAt(n, bytes.data())) return false;
        from = bytes.data();
      }
      if (!platform::WriteAll(ops, out, from, kSize)) return false;
    }
    return at < count || platform::WriteAll(ops, out, record.data(), kSize);
  };
}

// Where `asRead` is in the handle's file: at n when it is still there, else
// the first acrostic that is; -1 for none. The header has no other place.
long Find(RecordFile& file, long n, long count, const WorkBytes& asRead) {
  WorkBytes bytes;
  if (n < count && file.ReadAt(n, bytes.data()) && SameButMark(bytes, asRead)) return n;
  if (n == 0) return -1;
  for (long m = 1; m < count; ++m)
    if (file.ReadAt(m, bytes.data()) && SameButMark(bytes, asRead)) return m;
  return -1;
}

// After a write found another file under the name: the handle takes that
// one, or, where the name holds nothing, keeps its own to put there again.
// 0, or errno.
int TakeFileUnderName(RecordFile& file, RecordFile::Over& over) {
  const int err = file.Reopen();
  if (err == ENOENT) {
    over = RecordFile::Over::kNothing;
    return 0;
  }
  over = RecordFile::Over::kFileOpened;
  return err;
}

WorkWrite Failed(WorkWrite w, int err) {
  w.outcome = WorkWrite::kFailed;
  w.error = err;
  return w;
}

// The rounds of one write: `place` says where the record goes in the file
// the handle holds (-1: the record is not there), and the write is made
// there until it lands on the file under the name.
template <typename Place>
WorkWrite WriteRounds(const WorkBytes& record, Place place, platform::IoSite site) {
  RecordFile& file = WorkFileHandle();
  WorkWrite w;
  RecordFile::Over over = RecordFile::Over::kFileOpened;
  for (int round = 0; round < kRounds; ++round) {
    const long count = WholeRecords(file);
    const long at = place(file, count, w);
    if (at < 0) return w;
    const platform::ReplaceResult r = file.WriteAnew(WithRecordAt(file, at, count, record), site, over);
    if (r.Saved()) {
      w.outcome = WorkWrite::kWritten;
      w.record = at;
      w.notDurable = r.outcome == platform::Replacement::kDoneNotDurable;
      return w;
    }
    if (r.outcome == platform::Replacement::kFailed) return Failed(w, r.error);
    w.reread = true;
    OthersWrote() = true;
    const int err = TakeFileUnderName(file, over);
    if (err != 0) return Failed(w, err);
  }
  return Failed(w, EWOULDBLOCK);
}

}  // namespace

platform::RecordFile& WorkFileHandle() {
  static platform::RecordFile file(format::kWorkSize);
  return file;
}

WorkRecord& WorkRecordBuffer() {
  static WorkRecord record;
  return record;
}

void OpenWorkFile(const std::string& name) {
  platform::RecordFile& file = WorkFileHandle();
  WrittenHere().clear();
  OthersWrote() = false;
  file.Close();
  file.Assign(name);
  if (platform::FileExistsAnyCase(name)) {
    file.Reset(MakeSite(kSegment, 0x0010));
    return;
  }
  platform::RefuseOtherFolders(name, MakeSite(kSegment, 0x0018));
  WorkRecordBuffer() = WorkRecord{};
  const WorkBytes header = EncodeWork(WorkRecordBuffer());
  const platform::ReplaceResult made = file.WriteAnew(
      [&header](platform::FileOps& ops, int out) { return platform::WriteAll(ops, out, header.data(), kSize); },
      MakeSite(kSegment, 0x0020), platform::RecordFile::Over::kNothing);
  if (made.Saved()) return;
  // Another creator made it first: it is the file of that name now.
  if (made.outcome == platform::Replacement::kNotTheFileOpened) {
    file.Reset(MakeSite(kSegment, 0x0030));
    return;
  }
  platform::RaiseIoError(platform::IoCodeFromErrno(made.error, platform::kDiskWriteError),
                         MakeSite(kSegment, made.failedStep == platform::WriteStep::kContent ? 0x0028 : 0x002C),
                         made.error);
}

void ReadWorkRecord(long n) {
  WorkBytes bytes{};
  WorkFileHandle().Seek(n, MakeSite(kSegment, 0x0040));
  WorkFileHandle().Read(bytes.data(), MakeSite(kSegment, 0x0048));
  WorkRecordBuffer() = DecodeWork(bytes.data());
}

void WriteWorkRecord(long n) {
  platform::RecordFile& file = WorkFileHandle();
  // With 3 records, n from 0 to 2 overwrites, 3 appends and 4 is refused before anything is
  // encoded or written.
  if (n < 0 || n > file.Size(MakeSite(kSegment, 0x0050)))
    platform::RaiseIoError(platform::kDiskWriteError, MakeSite(kSegment, 0x0054));
  WorkBytes bytes = EncodeWork(WorkRecordBuffer());
  file.Seek(n, MakeSite(kSegment, 0x0058));
  file.Write(bytes.data(), MakeSite(kSegment, 0x0060));
}

int32_t WorkRecordCount() {
  long records = WorkFileHandle().Size(MakeSite(kSegment, 0x0070));
  return static_cast<int32_t>(std::min<long>(records, INT32_MAX));
}

void ReopenWorkFile() {
  platform::RecordFile& file = WorkFileHandle();
  // The sync is skipped for a closed file, which Reset then simply opens under the name assigned
  // earlier.
  if (file.IsOpen()) file.Sync(MakeSite(kSegment, 0x0080));
  file.Close();
  file.Reset(MakeSite(kSegment, 0x0088));
}

void CloseWorkFile() { WorkFileHandle().Close(); }

WorkWrite AppendWorkRecord() {
  const WorkBytes record = EncodeWork(WorkRecordBuffer());
  const WorkWrite w = WriteRounds(
      record,
      [](RecordFile&, long count, WorkWrite& w) {
        if (count - 1 < kMaxAcrostics) return count;
        w.outcome = WorkWrite::kFull;
        return -1L;
      },
      MakeSite(kSegment, 0x0090));
  if (w.outcome == WorkWrite::kWritten && record[format::kDeleted] == 0) Remember(record);
  return w;
}

WorkWrite ReplaceWorkRecord(long n, const WorkBytes& asRead) {
  if (n < 0 || n >= WholeRecords(WorkFileHandle()))
    platform::RaiseIoError(platform::kDiskWriteError, MakeSite(kSegment, 0x00A0));
  const WorkBytes record = EncodeWork(WorkRecordBuffer());
  const WorkWrite w = WriteRounds(
      record,
      [n, &asRead](RecordFile& file, long count, WorkWrite& w) {
        // Until the name is found to hold another file, record n is the one
        // read.
        const long at = w.reread ? Find(file, n, count, asRead) : n;
        if (at < 0) w.outcome = WorkWrite::kChanged;
        return at;
      },
      MakeSite(kSegment, 0x00A8));
  if (w.outcome != WorkWrite::kWritten || w.record == 0) return w;
  // An edit makes the acrostic this run's; a mark takes it back, and taking
  // the mark off again is a choice to keep it.
  Forget(asRead);
  if (record[format::kDeleted] == 0 && (!SameButMark(record, asRead) || asRead[format::kDeleted] != 0))
    Remember(record);
  return w;
}

bool ReadWholeRecords(RecordFile& file, std::vector<WorkBytes>& records) {
  records.assign(static_cast<std::size_t>(WholeRecords(file)), WorkBytes{});
  for (std::size_t n = 0; n < records.size(); ++n)
    if (!file.ReadAt(static_cast<long>(n), records[n].data())) return false;
  return true;
}

bool ThisRunWroteAcrostics() { return !WrittenHere().empty(); }

bool AnotherProgramWroteSinceOpen() { return OthersWrote(); }

bool HoldsWhatThisRunWrote(RecordFile& file) {
  if (WrittenHere().empty()) return true;
  std::vector<WorkBytes> records;
  if (!ReadWholeRecords(file, records)) return false;
  for (const WorkBytes& written : WrittenHere()) {
    const bool there = std::any_of(records.begin() + (records.empty() ? 0 : 1), records.end(),
                                   [&](const WorkBytes& r) { return SameButMark(r, written); });
    if (!there) return false;
  }
  return true;
}

}  // namespace oq::puzzle
