// Compaction of the working file and the build of the puzzle file, both by way
// of the platform's one writer of whole files.
#include "compose/puzzle_build.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "compose/work_file_name.h"
#include "platform/files/atomic_write.h"
#include "platform/files/file_ops.h"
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

// The working file as the caller left it, opened when it is not.
RecordFile& OpenedWorkFile(const std::string& workFileName, platform::IoSite site) {
  RecordFile& work = WorkFileHandle();
  if (!work.IsOpen()) {
    work.Assign(workFileName);
    work.Reset(site);
  }
  return work;
}

using puzzle::WorkBytes;
constexpr std::size_t kWorkSize = puzzle::format::kWorkSize;
// Each round that finds the name moved on saw another writer finish.
constexpr int kRounds = 20;

bool Live(const WorkBytes& record) { return record[puzzle::format::kDeleted] == 0; }

enum class Step { kCompacted, kRemoved, kNoneLeft, kNotTheFileOpened };

// The compaction: with no acrostic left, the working file is removed when
// `mayRemove` (else nothing is written, kNoneLeft); otherwise the header and
// the live records are written anew in its place, as `over` says.
Step Compact(const std::string& workFileName, const PuzzleFileSeen& puzzleSeen, bool mayRemove, RecordFile::Over over) {
  RecordFile& work = OpenedWorkFile(workFileName, MakeSite(kSegment, 0x0010));
  platform::RefuseOtherFolders(workFileName, MakeSite(kSegment, 0x0018));
  const long count = work.Size(MakeSite(kSegment, 0x0020));
  long live = 0;
  WorkBytes bytes;
  for (long n = 1; n < count; ++n) {
    if (!work.ReadAt(n, bytes.data()))
      platform::RaiseIoError(platform::kDiskReadError, MakeSite(kSegment, 0x0024), errno);
    if (Live(bytes)) ++live;
  }

  if (live == 0) {
    if (!mayRemove) return Step::kNoneLeft;
    // Nothing for a player either; but a file another program put under
    // either name since is its, and stays.
    const platform::ReplaceResult removed = platform::RemoveFileIfUnchanged(work.Name(), *work.Identity());
    if (removed.outcome == platform::Replacement::kNotTheFileOpened) return Step::kNotTheFileOpened;
    RaiseUnlessSaved(removed, {MakeSite(kSegment, 0x0058), MakeSite(kSegment, 0x0058), MakeSite(kSegment, 0x005C)});
    work.Close();
    if (puzzleSeen) {
      const platform::ReplaceResult puzzle =
          platform::RemoveFileIfUnchanged(platform::ResolveExistingName(PuzzleFileName(work.Name())), *puzzleSeen);
      if (puzzle.outcome == platform::Replacement::kFailed)
        RaiseUnlessSaved(puzzle, {MakeSite(kSegment, 0x0060), MakeSite(kSegment, 0x0060), MakeSite(kSegment, 0x0064)});
    }
    return Step::kRemoved;
  }

  const platform::ReplaceResult compacted = work.WriteAnew(
      [&](platform::FileOps& ops, int fd) {
        WorkBytes record;
        for (long n = 0; n < count; ++n) {
          if (!work.ReadAt(n, record.data())) return false;
          // The header carries no mark of its own: it always goes first.
          if (n > 0 && !Live(record)) continue;
          if (!platform::WriteAll(ops, fd, record.data(), kWorkSize)) return false;
        }
        return true;
      },
      MakeSite(kSegment, 0x0028), over, /*keepLocked=*/true);
  if (compacted.outcome == platform::Replacement::kNotTheFileOpened) return Step::kNotTheFileOpened;
  // A folder that cannot be flushed leaves the compacted file in place, and
  // at worst the records marked deleted come back after a power loss: not
  // worth a word to the author.
  RaiseUnlessSaved(compacted, {MakeSite(kSegment, 0x0018), MakeSite(kSegment, 0x0028), MakeSite(kSegment, 0x0038)});
  work.Seek(0, MakeSite(kSegment, 0x0050));
  return Step::kCompacted;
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

PuzzleFileSeen LookAtPuzzleFile(const std::string& workFileName) {
  struct stat st;
  const std::string name = platform::ResolveExistingName(PuzzleFileName(workFileName));
  if (platform::TheFileOps().StatName(name, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return platform::FileIdentity::Of(st);
}

Compacted CompactWorkFile(const std::string& workFileName, const PuzzleFileSeen& puzzleSeen) {
  switch (Compact(workFileName, puzzleSeen, true, RecordFile::Over::kFileOpened)) {
    case Step::kCompacted:
      return Compacted::kCompacted;
    case Step::kNotTheFileOpened:
      return Compacted::kNotTheFileOpened;
    default:
      return Compacted::kRemoved;
  }
}

int BuildPuzzleFile(const std::string& puzzleFileName, bool lockHeld) {
  RecordFile& work = WorkFileHandle();
  if (!work.IsOpen()) platform::RaiseIoError(platform::kDiskReadError, MakeSite(kSegment, 0x0080));
  RefuseOwnName(work.Name(), puzzleFileName, MakeSite(kSegment, 0x0084));
  work.Seek(0, MakeSite(kSegment, 0x0088));

  // The player's handle lets go of the old file, which is about to go.
  puzzle::PuzzleFileHandle().Close();
  platform::RefuseOtherFolders(puzzleFileName, MakeSite(kSegment, 0x0090));
  // Whatever the name holds is replaced, a player's saved positions
  // included.
  platform::AtomicWrite how;
  how.target = platform::ResolveExistingName(puzzleFileName);
  how.lockHeld = lockHeld;
  const platform::ReplaceResult built = platform::WriteFileAtomically(how, [&](platform::FileOps& ops, int fd) {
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

QuitResult QuitWorkFile(const std::string& workFileName, const PuzzleFileSeen& puzzleSeen) {
  QuitResult result;
  RecordFile& work = OpenedWorkFile(workFileName, MakeSite(kSegment, 0x00C0));
  RecordFile::Over over = RecordFile::Over::kFileOpened;
  for (int round = 0; round < kRounds; ++round) {
    // Only a file no other program wrote since it was opened is this
    // creator's to remove.
    const bool mayRemove = !result.reread && !puzzle::AnotherProgramWroteSinceOpen();
    switch (Compact(workFileName, puzzleSeen, mayRemove, over)) {
      case Step::kCompacted:
        result.flushError = BuildPuzzleFile(PuzzleFileName(work.Name()));
        work.Unlock();
        return result;
      case Step::kRemoved:
        result.outcome = QuitResult::kRemoved;
        return result;
      case Step::kNoneLeft:
        result.outcome = QuitResult::kLeftAlone;
        return result;
      case Step::kNotTheFileOpened:
        break;
    }
    result.reread = true;
    RecordFile now(kWorkSize);
    now.Assign(work.Name());
    const int err = now.Reopen(platform::Access::kRead);
    if (err == ENOENT) {
      // Removed by the other program: what this run wrote goes back under
      // the name, if anything did.
      if (!puzzle::ThisRunWroteAcrostics()) {
        result.outcome = QuitResult::kLeftAlone;
        return result;
      }
      over = RecordFile::Over::kNothing;
      continue;
    }
    if (err != 0)
      platform::RaiseIoError(platform::IoCodeFromErrno(err, platform::kDiskReadError), MakeSite(kSegment, 0x00C8), err);
    if (!puzzle::HoldsWhatThisRunWrote(now)) {
      std::vector<WorkBytes> records;
      if (!puzzle::ReadWholeRecords(work, records))
        platform::RaiseIoError(platform::kDiskReadError, MakeSite(kSegment, 0x00CC), errno);
      result.keptAs = KeepAsNewWorkFile(workFileName, records, result.error);
      result.outcome = result.keptAs.empty() ? QuitResult::kNotKept : QuitResult::kKeptAside;
      return result;
    }
    // Everything of this run is in it: it is the working file now.
    const int taken = work.Reopen();
    if (taken != 0 && taken != ENOENT)
      platform::RaiseIoError(platform::IoCodeFromErrno(taken, platform::kDiskReadError), MakeSite(kSegment, 0x00D0),
                             taken);
    over = RecordFile::Over::kFileOpened;
  }
  platform::RaiseIoError(platform::kDiskWriteError, MakeSite(kSegment, 0x00D8), EWOULDBLOCK);
}

std::string KeepAsNewWorkFile(const std::string& workFileName, const std::vector<WorkBytes>& records, int& error) {
  const std::string base = StripExtension(workFileName);
  for (int k = 1; k <= 99; ++k) {
    const std::string number = std::to_string(k);
    std::string stem = base + number;
    // A long name gives way to the number rather than growing past what the
    // name box takes.
    for (std::size_t keep = base.size(); keep > 0 && !WorkFileNameProblem(stem + kWorkExtension).empty(); --keep)
      stem = base.substr(0, keep - 1) + number;
    const std::string name = stem + kWorkExtension;
    if (!WorkFileNameProblem(name).empty() || platform::FileExistsAnyCase(name) ||
        platform::FileExistsAnyCase(PuzzleFileName(name)))
      continue;
    platform::AtomicWrite how;
    how.target = name;
    how.onlyIfAbsent = true;
    const platform::ReplaceResult r = platform::WriteFileAtomically(how, [&records](platform::FileOps& ops, int fd) {
      for (const WorkBytes& record : records)
        if (!platform::WriteAll(ops, fd, record.data(), kWorkSize)) return false;
      return true;
    });
    if (r.Saved()) return name;
    if (r.outcome == platform::Replacement::kFailed) {
      error = r.error;
      return std::string();
    }
  }
  error = EEXIST;
  return std::string();
}

}  // namespace oq::compose
