// Compaction of the working file and the build of the puzzle file, both by way
// of the platform's one writer of whole files.
#include "compose/puzzle_build.h"

#include <cctype>
#include <cstddef>
#include <cstdint>

#include "platform/files/atomic_write.h"
#include "platform/files/file_names.h"
#include "platform/files/record_file.h"
#include "puzzle/globals.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/work_file.h"
#include "text/text_helpers.h"

namespace oq::compose {

namespace {

using platform::MakeSite;
using platform::RecordFile;
using puzzle::WorkRecordBuffer;
using puzzle::WorkFileHandle;
using text::StripExtension;

constexpr uint16_t kSegment = 0x0004;

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A working file named like the puzzle file made from it would be
// overwritten by the step that should preserve it.
void RefuseOwnName(const std::string& workName, const std::string& made, platform::IoSite site) {
  if (SameName(workName, made)) platform::RaiseIoError(platform::kAccessDenied, site);
}

template <std::size_t N>
void CopyText(const puzzle::FixedText<N>& from, puzzle::FixedText<N>& to) {
  to.assign(from.str());
}

// Where a failure of each step of a write is reported.
struct WriteSites {
  platform::IoSite prepare, content, putInPlace;
};

// A failed write as the run time reports it. A write of a record that fails
// is a write error whatever the system said, as a record file's write is.
void RaiseUnlessSaved(const platform::ReplaceResult& result, const WriteSites& sites) {
  if (result.Saved()) return;
  const int err = result.error;
  switch (result.failedStep) {
    case platform::WriteStep::kContent:
      platform::RaiseIoError(platform::kDiskWriteError, sites.content, err);
    case platform::WriteStep::kPrepare:
      platform::RaiseIoError(platform::IoCodeFromErrno(err, platform::kDiskWriteError), sites.prepare, err);
    default:
      platform::RaiseIoError(platform::IoCodeFromErrno(err, platform::kDiskWriteError), sites.putInPlace, err);
  }
}

// Whatever the name holds is replaced: a puzzle file, or the working file the
// compaction has read.
platform::AtomicWrite OverWhatIsThere(const std::string& name) {
  platform::AtomicWrite how;
  how.target = name;
  return how;
}

// The working file as the caller left it, opened when it is not.
RecordFile& OpenedWorkFile(const std::string& workFileName, platform::IoSite site) {
  RecordFile& work = WorkFileHandle();
  if (!work.IsOpen()) {
    work.Assign(workFileName);
    work.Reset(site);
  }
  return work;
}

}  // namespace

std::string PuzzleFileName(const std::string& workFileName) {
  return StripExtension(workFileName) + ".OQL";
}

void CopyToAcrosticRecord() {
  const puzzle::AcrosticRecord& from = WorkRecordBuffer().acrostic;
  puzzle::AcrosticRecord& to = puzzle::WorkingRecord();
  to.rows = from.rows;
  to.columns = from.columns;
  CopyText(from.description, to.description);
  to.cells = from.cells;
  CopyText(from.completionSentence, to.completionSentence);
  to.fillerRow = from.fillerRow;
}

bool CompactWorkFile(const std::string& workFileName) {
  RecordFile& work = OpenedWorkFile(workFileName, MakeSite(kSegment, 0x0010));

  platform::RefuseOtherFolders(workFileName, MakeSite(kSegment, 0x0018));
  const std::string workName = platform::ResolveExistingName(workFileName);
  const platform::ReplaceResult compacted =
      platform::WriteFileAtomically(OverWhatIsThere(workName), [&](platform::FileOps& ops, int fd) {
        long count = work.Size(MakeSite(kSegment, 0x0020));
        for (long n = 0; n < count; ++n) {
          puzzle::ReadWorkRecord(n);
          // The header carries no mark of its own: it always goes first.
          if (n > 0 && WorkRecordBuffer().deleted != 0) continue;
          puzzle::WorkBytes bytes = puzzle::EncodeWork(WorkRecordBuffer());
          if (!platform::WriteAll(ops, fd, bytes.data(), bytes.size())) return false;
        }
        work.Close();
        return true;
      });
  // A folder that cannot be flushed leaves the compacted file in place, and
  // at worst the records marked deleted come back after a power loss: not
  // worth a word to the author.
  RaiseUnlessSaved(compacted, {MakeSite(kSegment, 0x0018), MakeSite(kSegment, 0x0028), MakeSite(kSegment, 0x0038)});

  work.Assign(workName);
  work.Reset(MakeSite(kSegment, 0x0040));
  if (work.Size(MakeSite(kSegment, 0x0048)) > 1) {
    work.Seek(0, MakeSite(kSegment, 0x0050));
    return true;
  }
  // No acrostic left: nothing for a player either.
  work.Close();
  platform::EraseFile(workName, MakeSite(kSegment, 0x0058));
  std::string puzzleName = PuzzleFileName(workName);
  if (platform::FileExistsAnyCase(puzzleName)) platform::EraseFile(puzzleName, MakeSite(kSegment, 0x0060));
  return false;
}

int BuildPuzzleFile(const std::string& puzzleFileName) {
  RecordFile& work = WorkFileHandle();
  if (!work.IsOpen()) platform::RaiseIoError(platform::kDiskReadError, MakeSite(kSegment, 0x0080));
  RefuseOwnName(work.Name(), puzzleFileName, MakeSite(kSegment, 0x0084));
  work.Seek(0, MakeSite(kSegment, 0x0088));

  // The player's handle lets go of the old file, which is about to go.
  puzzle::PuzzleFileHandle().Close();
  platform::RefuseOtherFolders(puzzleFileName, MakeSite(kSegment, 0x0090));
  const platform::ReplaceResult built = platform::WriteFileAtomically(
      OverWhatIsThere(platform::ResolveExistingName(puzzleFileName)), [&](platform::FileOps& ops, int fd) {
        long count = work.Size(MakeSite(kSegment, 0x0098));
        for (long n = 0; n < count; ++n) {
          puzzle::ReadWorkRecord(n);
          // Starting from the working record's own acrostic keeps anything of
          // the record built before out of this one (the copy leaves
          // fillerCount and the bytes past each text's length alone) and
          // gives fillerCount the hidden phrase's length, so the record is
          // exactly bytes 258..2759.
          puzzle::WorkingRecord() = WorkRecordBuffer().acrostic;
          CopyToAcrosticRecord();
          puzzle::AcrosticBytes bytes = puzzle::EncodeAcrostic(puzzle::WorkingRecord());
          if (!platform::WriteAll(ops, fd, bytes.data(), bytes.size())) return false;
        }
        return true;
      });
  RaiseUnlessSaved(built, {MakeSite(kSegment, 0x0090), MakeSite(kSegment, 0x00A0), MakeSite(kSegment, 0x00B0)});
  return built.error;
}

}  // namespace oq::compose
