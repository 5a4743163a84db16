// Record I/O of the creator's working file.
#include "puzzle/work_file.h"

#include <algorithm>

namespace oq::puzzle {

namespace {

using platform::MakeSite;

// Keeps the working file and a single record buffer in step: reads decode into the buffer, writes
// encode from it, so each read or newly created file replaces what the buffer held. OpenWorkFile
// names the file that later calls, reopening included, depend on.
constexpr uint16_t kSegment = 0x0003;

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
  file.Assign(name);
  if (platform::FileExistsAnyCase(name)) {
    file.Reset(MakeSite(kSegment, 0x0010));
    return;
  }
  file.Rewrite(MakeSite(kSegment, 0x0020));
  WorkRecordBuffer() = WorkRecord{};
  WorkBytes bytes = EncodeWork(WorkRecordBuffer());
  file.Write(bytes.data(), MakeSite(kSegment, 0x0028));
  file.Sync(MakeSite(kSegment, 0x002C));
  file.Close();
  // The header just written left the position after record 0; opening again starts a new file
  // where an existing one starts.
  file.Reset(MakeSite(kSegment, 0x0030));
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

}  // namespace oq::puzzle
