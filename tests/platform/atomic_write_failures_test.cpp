// Every file call of every kind of whole-file write made to fail in turn,
// with each kind of error. Whatever fails, the name holds the old file or the
// whole new one (or nothing, where there was nothing), the answer says which,
// no temporary of the write is left and the user's file beside it is not
// touched. The writers above this one (F9, the creator's Quit, oquilane-make)
// only say in their own words what the answer was.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/atomic_write.h"
#include "platform/files/file_names.h"
#include "platform/files/record_file.h"
#include "platform/files/temporary_files.h"
#include "support/faulty_files.h"
#include "support/scratch_dir.h"

namespace oq::platform {
namespace {

namespace fs = std::filesystem;
using oq::testing::Bytes;
using oq::testing::FaultyFiles;
using oq::testing::FileCall;
using oq::testing::FileCallInfo;

constexpr IoSite kSite = MakeSite(0x4321, 0x0020);
constexpr std::size_t kRecord = 64;

enum class Kind {
  kBytes,   // WriteFileAtomically(target, bytes): whatever the name holds is replaced
  kAbsent,  // put only where the name holds nothing
  kOpened,  // the file the caller opened is swapped out
  kRecord,  // RecordFile::ReplaceRecord, which keeps the new file open
};

struct Writer {
  const char* what;
  Kind kind;
  std::string target;
  bool oldFileThere;
  // The file system cannot exchange two names: the look is made again just
  // before an ordinary rename.
  bool cannotSwap = false;
};

const Bytes kOld(3 * kRecord, 'o');

Bytes NewBytes() {
  Bytes b = kOld;
  std::fill(b.begin() + kRecord, b.begin() + 2 * kRecord, 'N');
  return b;
}

// What is in the target's folder besides the target, the user's file and
// the folders.
std::vector<std::string> Temporaries(const Writer& w) {
  std::vector<std::string> names;
  const std::string folder = FolderOf(w.target);
  const std::string prefix = folder == "." ? "" : folder + "/";
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string path = prefix + entry.path().filename().string();
    if (path != w.target && path != prefix + "USER.TMP" && !entry.is_directory()) names.push_back(path);
  }
  return names;
}

struct Attempt {
  ReplaceResult result;
  bool nthCallFailed = false;
  FileCallInfo failed;
};

// One write of `w` with call n failing with err.
Attempt Write(const Writer& w, long n, int err) {
  Attempt run;
  const Bytes fresh = NewBytes();
  RecordFile record(kRecord);
  OpenedFile opened;
  if (w.kind == Kind::kRecord) {
    record.Assign(w.target);
    record.Reset(kSite, Access::kRead);
  } else if (w.kind == Kind::kOpened) {
    opened.fd = ::open(w.target.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    EXPECT_EQ(::fstat(opened.fd, &st), 0);
    opened.identity = FileIdentity::Of(st);
  }
  {
    FaultyFiles files;
    files.tornWrites = err != EINTR;
    files.FailAt(n, err);
    if (w.cannotSwap)
      files.failWhen = [](const FileCallInfo& call) { return call.call == FileCall::kExchange ? EINVAL : 0; };
    switch (w.kind) {
      case Kind::kBytes:
        run.result = WriteFileAtomically(w.target, std::string(fresh.begin(), fresh.end()));
        break;
      case Kind::kAbsent: {
        AtomicWrite how;
        how.target = w.target;
        how.onlyIfAbsent = true;
        run.result = WriteFileAtomically(
            how, [&fresh](FileOps& ops, int fd) { return WriteAll(ops, fd, fresh.data(), fresh.size()); });
        break;
      }
      case Kind::kOpened: {
        AtomicWrite how;
        how.target = w.target;
        how.replacing = &opened;
        run.result = WriteFileAtomically(
            how, [&fresh](FileOps& ops, int fd) { return WriteAll(ops, fd, fresh.data(), fresh.size()); });
        break;
      }
      case Kind::kRecord:
        run.result = record.ReplaceRecord(1, fresh.data() + kRecord, kSite);
        break;
    }
    const std::vector<long>& failures = files.Failures();
    run.nthCallFailed = std::find(failures.begin(), failures.end(), n) != failures.end();
    if (run.nthCallFailed) run.failed = files.Log().at(static_cast<std::size_t>(n - 1));
  }
  if (opened.fd >= 0) ::close(opened.fd);
  if (w.kind == Kind::kRecord && run.result.Saved()) {
    // The handle follows the new file.
    Bytes second(kRecord);
    record.Seek(1, kSite);
    record.Read(second.data(), kSite);
    EXPECT_EQ(second, Bytes(fresh.begin() + kRecord, fresh.begin() + 2 * kRecord));
  }
  return run;
}

TEST(AtomicWriteFailuresTest, OldFileOrNewAndNothingLeftWhateverFails) {
  oq::testing::ScratchDir scratch(/*inMemory=*/true);
  fs::create_directory("sub");
  const Writer writers[] = {
      {"a new file", Kind::kBytes, "NEW.OQL", false},
      {"a new file only where there is none", Kind::kAbsent, "NEW.oqs", false},
      {"over a file", Kind::kBytes, "F.OQL", true},
      {"over a file in another folder", Kind::kBytes, "sub/F.OQL", true},
      {"the file opened, swapped out", Kind::kOpened, "F.OQL", true},
      {"the file opened, where nothing swaps", Kind::kOpened, "F.OQL", true, true},
      {"a record of the file opened", Kind::kRecord, "F.OQL", true},
      {"a record, where nothing swaps", Kind::kRecord, "F.OQL", true, true},
  };
  const Bytes fresh = NewBytes();
  for (const Writer& w : writers) {
    const std::string user = (FolderOf(w.target) == "." ? "" : FolderOf(w.target) + "/") + "USER.TMP";
    for (int err : {EIO, EACCES, ENOSPC, EMFILE, EINTR}) {
      for (long n = 1;; ++n) {
        SCOPED_TRACE(std::string(w.what) + ", errno " + std::to_string(err) + ", call " + std::to_string(n));
        fs::remove(w.target);
        for (const std::string& left : Temporaries(w)) fs::remove(left);
        if (w.oldFileThere) oq::testing::WriteFileBytes(w.target, kOld);
        oq::testing::WriteFileBytes(user, {'u'});

        const Attempt run = Write(w, n, err);
        if (!run.nthCallFailed) break;  // past the last call
        SCOPED_TRACE(run.failed.Text());

        const bool there = fs::exists(w.target);
        const Bytes now = there ? oq::testing::ReadFileBytes(w.target) : Bytes{};
        if (w.oldFileThere) {
          ASSERT_TRUE(there);
          EXPECT_TRUE(now == kOld || now == fresh) << "neither the old file nor the new one";
        } else {
          EXPECT_TRUE(!there || now == fresh) << "not the new file";
        }
        EXPECT_EQ(run.result.Saved(), there && now == fresh) << "the answer says otherwise";
        EXPECT_EQ(oq::testing::ReadFileBytes(user), Bytes{'u'});
        // The old file swapped out is removed last; should that fail, it is
        // left like a killed writer's, and the next writer clears it away.
        if (run.failed.call == FileCall::kDelete) RemoveLeftTemporaries(SystemFileOps(), w.target);
        EXPECT_EQ(Temporaries(w), std::vector<std::string>{});
      }
    }
  }
}

}  // namespace
}  // namespace oq::platform
