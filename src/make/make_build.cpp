// oquilane-make [--force] INPUT NAME: reads INPUT, puts every acrostic
// through the creator's Add steps (ComposeFromEntry, make_tool.cpp) and,
// only when all of them pass, runs the creator's Add and Quit on a new
// working file. A refused input leaves the directory as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "make/make_commands.h"
#include "make/make_files.h"
#include "make/make_tool.h"
#include "compose/puzzle_build.h"
#include "compose/random_generator.h"
#include "compose/work_file_name.h"
#include "platform/files/atomic_write.h"
#include "platform/files/file_names.h"
#include "platform/files/file_ops.h"
#include "platform/files/record_file.h"
#include "platform/files/temporary_files.h"
#include "platform/files/writers_lock.h"
#include "platform/runtime_error.h"
#include "puzzle/globals.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/work_file.h"
#include "text/text_helpers.h"

namespace oq::make {

namespace {

// Problems shown for one input; the rest are only counted. An author mends
// the first few and runs again; a wrong file would scroll by unread.
constexpr std::size_t kMaxMessages = 20;

bool PlainName(const std::string& name) {
  if (name.empty() || text::RemoveSpaces(name).empty()) return false;
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '*' || c == '?' || u < 0x20 || u == 0x7F) return false;
  }
  // The creator replaces whatever follows the first "."; something must be
  // left in front of it.
  return name.find('.') != 0;
}

std::string WorkFileNameFor(const std::string& name) {
  return text::StripExtension(name) + compose::kWorkExtension;
}

void TryErase(const std::string& name) {
  try {
    if (platform::FileExistsAnyCase(name)) platform::EraseFile(name, 0);
  } catch (const platform::IoError&) {
  }
}

// The names a build makes. Every file is written under a temporary name of
// its own beside its result and renamed into place once it is complete, so
// an old NAME.oqs or NAME.OQL that --force replaces is there, whole, until
// its successor is, and a file of the user's that looks like one of ours is
// never touched.
struct OutputNames {
  std::string work, puzzle;
  std::vector<std::string> All() const { return {work, puzzle}; }
};

OutputNames OutputNamesFor(const std::string& workName) { return {workName, compose::PuzzleFileName(workName)}; }

// After a failed write: a result that did not exist before this run is ours.
// A result that did exist is either still the old file or already its whole
// successor, and stays.
void DiscardOutputs(const OutputNames& names, bool workExisted, bool puzzleExisted) {
  puzzle::CloseWorkFile();
  puzzle::PuzzleFileHandle().Close();
  if (!workExisted) TryErase(names.work);
  if (!puzzleExisted) TryErase(names.puzzle);
}

// The scratch working file, whole, as `workName`: whatever the name holds is
// replaced, as --force asks, under the writers' lock the caller holds.
// Answers the errno of a folder that could not be flushed, else 0.
int InstallWorkFile(const std::string& workName) {
  platform::RecordFile& work = puzzle::WorkFileHandle();
  const long count = work.Size(platform::MakeSite(0x0005, 0x0020));
  platform::AtomicWrite how;
  how.target = platform::ResolveExistingName(workName);
  how.lockHeld = true;
  const platform::ReplaceResult placed = platform::WriteFileAtomically(how, [&](platform::FileOps& ops, int fd) {
    puzzle::WorkBytes record;
    for (long n = 0; n < count; ++n)
      if (!work.ReadAt(n, record.data()) || !platform::WriteAll(ops, fd, record.data(), record.size())) return false;
    return true;
  });
  if (!placed.Saved())
    platform::RaiseIoError(
        platform::IoCodeFromErrno(placed.error, platform::kDiskWriteError),
        platform::MakeSite(0x0005, placed.failedStep == platform::WriteStep::kContent ? 0x0028 : 0x0030), placed.error);
  return placed.error;
}

// The creator's run from a new working file to Quit: the author's name into
// the header, one Add per acrostic, then the build, and the working file put
// in its place. The names a file bears never reach its bytes, so building
// the working file under another name changes nothing in it, and with no
// acrostic marked deleted the compaction would change nothing either.
// Answers the errno of a folder that could not be flushed after the puzzle
// file was put in place, else 0.
int WriteFiles(const MakeInput& input, const OutputNames& names) {
  const platform::ScratchFile scratch(names.work, platform::MakeSite(0x0005, 0x0010));
  puzzle::OpenWorkFile(scratch.Name());

  puzzle::WorkRecordBuffer() = puzzle::WorkRecord{};
  puzzle::WorkRecordBuffer().acrostic.description.assign(text::TrimRight(input.author, ' '));
  puzzle::CurrentAuthorName() = puzzle::WorkRecordBuffer().acrostic.description.str();
  puzzle::WriteWorkRecord(0);
  puzzle::ReopenWorkFile();

  int32_t count = puzzle::WorkRecordCount() - 1;
  for (const MakeEntry& entry : input.acrostics) {
    puzzle::WorkRecordBuffer() = puzzle::WorkRecord{};
    MakeError unexpected;
    // Every entry passed once already, on a scratch record; a refusal now
    // would be a fault of ours, and a half-made record must not be saved.
    if (!ComposeFromEntry(entry, puzzle::WorkRecordBuffer(), unexpected))
      throw std::logic_error("acrostic at line " + std::to_string(entry.line) + " refused on the second pass");
    ++count;
    puzzle::WriteWorkRecord(count);
  }

  // The puzzle file first, so that a failure while it is written (the likely
  // one) leaves both old files as they were.
  const int flush = compose::BuildPuzzleFile(names.puzzle, /*lockHeld=*/true);
  InstallWorkFile(names.work);
  puzzle::CloseWorkFile();
  return flush;
}

// The writers' locks on both files, the working file's first as the
// creator's Quit takes them, held from before anything is written until the
// last file is in place: a writer of ours at work on either (F9 on the
// puzzle file, a creator's Add or Quit) makes this run wait its turn, and
// one that does not finish makes it give up with nothing written.
struct OutputLocks {
  platform::NameLock work, puzzle;
};
// "" when both are held, else the name that could not be locked, with errno.
std::string Lock(const OutputNames& names, OutputLocks& locks) {
  const std::pair<platform::NameLock*, const std::string*> order[] = {{&locks.work, &names.work},
                                                                      {&locks.puzzle, &names.puzzle}};
  for (const auto& [lock, name] : order) {
    const std::string existing = platform::ResolveExistingName(*name);
    if (lock->Take(platform::TheFileOps(), existing, platform::TheWaitClock()) != 0) return existing;
  }
  return std::string();
}

void ReportProblems(const std::string& inputPath, const MakeErrors& errors, std::ostream& err) {
  const std::string shown = Printable(inputPath);
  for (const MakeError& e : errors.Kept()) {
    err << shown << ":";
    if (e.line > 0) err << e.line << ":";
    err << " " << e.message << "\n";
  }
  const std::size_t more = errors.Count() - errors.Kept().size();
  if (more > 0) err << shown << ": " << more << (more == 1 ? " more problem" : " more problems") << " not shown\n";
}

int Build(bool force, const std::string& inputPath, const std::string& name, std::ostream& out,
          std::ostream& err) {
  std::string text;
  if (!ReadInput(inputPath, text, err)) return kMakeRefused;

  MakeErrors errors(kMaxMessages);
  MakeInput input = ParseMakeInput(text, errors);

  // Every acrostic through the creator's steps, on scratch records, so that
  // a refusal is found before anything is written; the refused blocks too,
  // so that one run tells all that is wrong. The generator goes back to
  // where it was for the real run.
  compose::ResetRandom();
  for (const std::vector<MakeEntry>* entries : {&input.acrostics, &input.refused})
    for (const MakeEntry& entry : *entries) AddEntryProblems(entry, errors);
  compose::ResetRandom();

  if (errors.Count() > 0) {
    ReportProblems(inputPath, errors, err);
    return kMakeRefused;
  }

  const OutputNames names = OutputNamesFor(WorkFileNameFor(name));
  bool blocked = false;
  for (const std::string& file : names.All()) {
    if (!platform::FileExistsAnyCase(file) || force) continue;
    err << kMakeProgram << ": " << Printable(platform::ResolveExistingName(file))
        << " already exists; use --force to replace it\n";
    blocked = true;
  }
  if (blocked) return kMakeRefused;

  const bool workExisted = platform::FileExistsAnyCase(names.work);
  const bool puzzleExisted = platform::FileExistsAnyCase(names.puzzle);
  int flush = 0;
  try {
    OutputLocks locks;
    const std::string held = Lock(names, locks);
    if (!held.empty()) {
      if (errno == EWOULDBLOCK) return ReportBusyFile(held, err);
      platform::RaiseIoError(platform::IoCodeFromErrno(errno, platform::kDiskWriteError),
                             platform::MakeSite(0x0005, 0x0008), errno);
    }
    flush = WriteFiles(input, names);
  } catch (const platform::IoError& e) {
    DiscardOutputs(names, workExisted, puzzleExisted);
    err << kMakeProgram << ": " << Printable(platform::ResolveExistingName(names.work)) << " and "
        << Printable(platform::ResolveExistingName(names.puzzle))
        << " could not be written: " << platform::WriteFailureReason(e.SystemError()) << "\n";
    err << platform::FormatRuntimeError(e) << "\n";
    return e.Code();
  } catch (const std::logic_error& e) {
    DiscardOutputs(names, workExisted, puzzleExisted);
    err << kMakeProgram << ": internal error: " << e.what() << "\n";
    return kMakeRefused;
  }
  if (flush != 0)
    err << kMakeProgram << ": " << Printable(platform::ResolveExistingName(names.puzzle))
        << " is written, but the folder could not be flushed (" << std::strerror(flush)
        << "): a power loss may undo it\n";

  const std::size_t count = input.acrostics.size();
  out << "wrote " << Printable(platform::ResolveExistingName(names.work)) << " and "
      << Printable(platform::ResolveExistingName(names.puzzle)) << ": " << count
      << (count == 1 ? " acrostic" : " acrostics") << " by " << text::TrimRight(input.author, ' ') << "\n";
  return kMakeDone;
}

int RunBuild(const MakeArgs& args, std::ostream& out, std::ostream& err) {
  bool force = false;
  std::vector<std::string> positional;
  for (const std::string& a : args) {
    if (a == "--force") {
      force = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return WrongArguments("unknown option " + Printable(a), err);
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2) {
    const char* problem = positional.size() < 2 ? "INPUT and NAME are both needed" : "more than INPUT and NAME";
    return WrongArguments(problem, err);
  }
  const std::string& name = positional[1];
  if (!PlainName(name)) {
    const std::string rule = "NAME must be a plain file name in the current directory (no \"/\", \"*\" or \"?\")";
    return WrongArguments(Printable(name) + ": " + rule, err);
  }
  // The creator's own rule next, so that every file this tool makes is one the
  // creator could have named and its lists show whole.
  const std::string problem = compose::WorkFileNameProblem(name);
  if (!problem.empty()) return WrongArguments(Printable(name) + ": " + problem, err);
  return Build(force, positional[0], name, out, err);
}

std::string BuildHelp() {
  std::ostringstream s;
  s << "Builds the working file NAME.oqs and the puzzle file NAME.OQL in the current\n"
    << "directory from the text file INPUT, exactly as the creator would write them\n"
    << "for the same entries typed in the same order, and says on one line what it\n"
    << "wrote: the two files, the number of acrostics and the author. An extension\n"
    << "on NAME is replaced, as in the creator; NAME may not contain \"/\", \"*\" or\n"
    << "\"?\" and holds at most 11 characters before the extension, as the creator's\n"
    << "name box asks. Existing files of those names are left alone unless --force\n"
    << "is given; with it, each old file stays whole until its replacement is\n"
    << "complete. On the way each file is written under a hidden name of its own\n"
    << "(.NAME.oqs.*.tmp and .NAME.OQL.*.tmp), which a later run clears away if\n"
    << "this one is killed.\n"
    << "\n"
    << InputFormatHelp()
    << "\n"
    << "Every problem of every block is reported in one run, in line order, as\n"
    << "INPUT:LINE: message, the first " << kMaxMessages << " of them and then how many more there were,\n"
    << "and nothing is written. INPUT must be a regular file of text: a puzzle file,\n"
    << "a program, a FIFO or a device is refused with one message.\n";
  return s.str();
}

}  // namespace

MakeCommand BuildCommand() { return {"", "", "[--force] INPUT NAME", BuildHelp, RunBuild}; }

}  // namespace oq::make
