// Record files, the error numbers of failed operations, and the directory
// search, each test in a fresh scratch directory that is the current one.
#include "platform/files/record_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "support/faulty_files.h"
#include "support/scratch_dir.h"

namespace oq::platform {
namespace {

namespace fs = std::filesystem;

constexpr IoSite kSite = MakeSite(0x1234, 0x00AB);

class FilesTest : public ::testing::Test {
 protected:
  static void Touch(const std::string& name, const std::string& bytes = "x") {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::vector<uint8_t> Record(std::size_t size, uint8_t fill) {
    return std::vector<uint8_t>(size, fill);
  }
  oq::testing::ScratchDir scratch_;
};

// The error number a call fails with, or 0 when it succeeds.
template <typename F>
int ErrorOf(F&& f) {
  try {
    f();
  } catch (const IoError& e) {
    EXPECT_EQ(e.Site(), kSite);
    return e.Code();
  }
  return 0;
}

TEST_F(FilesTest, RecordsAreWrittenAndReadBackByNumber) {
  RecordFile f(5);
  f.Assign("TEST.OQL");
  f.Rewrite(kSite);
  for (uint8_t i = 0; i < 3; ++i) f.Write(Record(5, static_cast<uint8_t>('a' + i)).data(), kSite);
  EXPECT_EQ(f.Size(kSite), 3);
  EXPECT_EQ(f.Position(), 3);
  f.Seek(1, kSite);
  auto r = Record(5, 0);
  f.Read(r.data(), kSite);
  EXPECT_EQ(r, Record(5, 'b'));
  EXPECT_EQ(f.Position(), 2);
  // Writing in place replaces one record and leaves the others.
  f.Seek(0, kSite);
  f.Write(Record(5, 'z').data(), kSite);
  f.Close();
  EXPECT_FALSE(f.IsOpen());
  std::ifstream in("TEST.OQL", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "zzzzzbbbbbccccc");
}

TEST_F(FilesTest, RewriteEmptiesAnExistingFileAndResetKeepsIt) {
  Touch("W.oqs", std::string(20, 'q'));
  RecordFile f(10);
  f.Assign("W.oqs");
  f.Reset(kSite);
  EXPECT_EQ(f.Size(kSite), 2);
  f.Rewrite(kSite);
  EXPECT_EQ(f.Size(kSite), 0);
}

TEST_F(FilesTest, IncompleteLastRecordIsNotCountedAndReadingItFails) {
  Touch("P.OQL", std::string(12, 'q'));  // one record of 10 and 2 bytes
  RecordFile f(10);
  f.Assign("P.OQL");
  f.Reset(kSite);
  EXPECT_EQ(f.Size(kSite), 1);
  auto r = Record(10, 0);
  f.Read(r.data(), kSite);
  EXPECT_EQ(ErrorOf([&] { f.Read(r.data(), kSite); }), kDiskReadError);
  f.Seek(7, kSite);
  EXPECT_EQ(ErrorOf([&] { f.Read(r.data(), kSite); }), kDiskReadError) << "past the end";
}

TEST_F(FilesTest, FailuresCarryTheRunTimesNumbers) {
  fs::create_directory("Sub");
  RecordFile f(4);
  auto reset = [&](const std::string& name) {
    f.Assign(name);
    return ErrorOf([&] { f.Reset(kSite); });
  };
  auto rewrite = [&](const std::string& name) {
    f.Assign(name);
    return ErrorOf([&] { f.Rewrite(kSite); });
  };
  EXPECT_EQ(reset("MISSING.OQL"), kFileNotFound);
  // Only the current directory is reached, whether or not the other is there.
  EXPECT_EQ(reset("nodir/MISSING.OQL"), kPathNotFound);
  EXPECT_EQ(reset("Sub/MISSING.OQL"), kPathNotFound);
  EXPECT_EQ(rewrite("nodir/NEW.OQL"), kPathNotFound);
  EXPECT_EQ(rewrite("/dev/full"), kPathNotFound);
  EXPECT_EQ(reset("Sub"), kAccessDenied);
  EXPECT_EQ(rewrite("Sub"), kAccessDenied);
  EXPECT_EQ(ErrorOf([] { EraseFile("MISSING.OQL", kSite); }), kFileNotFound);
  EXPECT_EQ(ErrorOf([] { RenameFile("MISSING.TMP", "W.oqs", kSite); }), kFileNotFound);
  // A full disk.
  oq::testing::FaultyFiles files;
  files.failWhen = [](const oq::testing::FileCallInfo& call) {
    return call.call == oq::testing::FileCall::kWrite ? ENOSPC : 0;
  };
  EXPECT_EQ(rewrite("FULL.OQL"), 0);
  auto full = Record(4, 'x');
  EXPECT_EQ(ErrorOf([&] { f.Write(full.data(), kSite); }), kDiskWriteError);
  // Operations on a file that is not open.
  RecordFile closed(4);
  auto r = Record(4, 'x');
  EXPECT_EQ(ErrorOf([&] { closed.Read(r.data(), kSite); }), kDiskReadError);
  EXPECT_EQ(ErrorOf([&] { closed.Write(r.data(), kSite); }), kDiskWriteError);
}

// Only a name that is not there is "file not found": a disk that fails to
// open or look at what is there gives a read error, and a call that a
// signal interrupts is made again.
TEST_F(FilesTest, FailingDiskIsNotAMissingFile) {
  Touch("THERE.OQL", "xxxx");
  RecordFile f(4);
  f.Assign("THERE.OQL");
  for (auto call : {oq::testing::FileCall::kOpen, oq::testing::FileCall::kStat}) {
    oq::testing::FaultyFiles files;
    files.failWhen = [call](const oq::testing::FileCallInfo& c) { return c.call == call ? EIO : 0; };
    EXPECT_EQ(ErrorOf([&] { f.Reset(kSite, Access::kRead); }), kDiskReadError) << FileCallName(call);
  }
  oq::testing::FaultyFiles files;
  long seen = 0;
  files.failWhen = [&seen](const oq::testing::FileCallInfo& c) { return c.number > seen ? (seen = c.number + 1, EINTR) : 0; };
  EXPECT_EQ(ErrorOf([&] { f.Reset(kSite, Access::kRead); }), 0);
  EXPECT_EQ(f.Size(kSite), 1);
}

// A read-only file is read, not written. Creating a file anew is not
// writing into the old one: its entry is replaced, as a rename would.
TEST_F(FilesTest, ReadOnlyFileIsAccessDeniedForWriting) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "run as root, which may write even a read-only file; run as another user to test it";
  Touch("RO.OQL");
  ::chmod("RO.OQL", 0444);
  RecordFile f(1);
  f.Assign("RO.OQL");
  EXPECT_EQ(ErrorOf([&] { f.Reset(kSite); }), kAccessDenied);
  EXPECT_EQ(ErrorOf([&] { f.Reset(kSite, Access::kRead); }), 0);
  EXPECT_EQ(f.Size(kSite), 1);
  EXPECT_EQ(ErrorOf([&] { f.Rewrite(kSite); }), 0);
  EXPECT_EQ(f.Size(kSite), 0);
}

TEST_F(FilesTest, NamesInAnotherCaseReachTheExistingFile) {
  Touch("Puzzle.OQL", std::string(6, 'p'));
  RecordFile f(3);
  f.Assign("PUZZLE.oql");
  f.Reset(kSite);
  EXPECT_EQ(f.Name(), "Puzzle.OQL");
  EXPECT_EQ(f.Size(kSite), 2);
  f.Close();
  // Creating under another spelling replaces the file rather than adding one.
  f.Assign("puzzle.oql");
  f.Rewrite(kSite);
  f.Close();
  EXPECT_EQ(FindOrdinaryFiles("*"), std::vector<std::string>{"Puzzle.OQL"});
  EXPECT_EQ(fs::file_size("Puzzle.OQL"), 0u);
  RenameFile("PUZZLE.OQL", "Other.oqs", kSite);
  EXPECT_EQ(FindOrdinaryFiles("*"), std::vector<std::string>{"Other.oqs"});
  EraseFile("OTHER.OQS", kSite);
  EXPECT_TRUE(FindOrdinaryFiles("*").empty());
}

TEST_F(FilesTest, RenameReplacesAnExistingTarget) {
  Touch("W.TMP", "new");
  Touch("W.oqs", "old");
  RenameFile("W.TMP", "w.OQS", kSite);
  EXPECT_EQ(FindOrdinaryFiles("*"), std::vector<std::string>{"W.oqs"});
  std::ifstream in("W.oqs");
  std::string text;
  in >> text;
  EXPECT_EQ(text, "new");
}

TEST_F(FilesTest, ResolveExistingName) {
  Touch("b.oqs");
  Touch("B.OQS");
  Touch("Mixed.Oql");
  EXPECT_EQ(ResolveExistingName("b.oqs"), "b.oqs");
  EXPECT_EQ(ResolveExistingName("b.OQS"), "B.OQS") << "several spellings: the first in byte order";
  EXPECT_EQ(ResolveExistingName("MIXED.OQL"), "Mixed.Oql");
  EXPECT_EQ(ResolveExistingName("none.oql"), "none.oql");
  EXPECT_EQ(ResolveExistingName("mixed.oq?"), "mixed.oq?") << "a wildcard names no file";
  EXPECT_EQ(ResolveExistingName("MIXED.OQ"), "MIXED.OQ");
  EXPECT_EQ(ResolveExistingName(""), "");
}

TEST(WildcardMatchTest, StarsAndQuestionMarksWithoutRegardToCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*.OQL", "sample.oql", true},   {"*.OQL", "SAMPLE.OQL", true},
      {"*.OQL", "sample.oqlx", false}, {"*.OQL", "sample.oq", false},
      {"*.oqs", "a.b.OQS", true},      {"*.oqs", ".oqs", true},
      {"?.oql", "a.oql", true},        {"?.oql", "ab.oql", false},
      {"?.oql", ".oql", false},        {"*", "", true},
      {"*", "anything", true},         {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXbYY", false},      {"", "", true},
      {"", "a", false},                {"W.TMP", "w.tmp", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST_F(FilesTest, SearchesSeeOrdinaryFilesOnly) {
  Touch("one.OQL");
  Touch("TWO.oql");
  Touch(".hidden.OQL");
  fs::create_directory("dir.OQL");
  Touch("three.oqs");
  auto files = FindOrdinaryFiles("*.OQL");
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"TWO.oql", "one.OQL"}));
  EXPECT_TRUE(AnyOrdinaryFileMatches("*.oql"));
  EXPECT_FALSE(AnyOrdinaryFileMatches("*.DAT"));

  fs::remove("one.OQL");
  fs::remove("TWO.oql");
  // Only a hidden file and a directory match: neither is offered.
  EXPECT_TRUE(FindOrdinaryFiles("*.OQL").empty());
  EXPECT_FALSE(AnyOrdinaryFileMatches("*.OQL"));
}

// The current directory is the only place read or written: a link is never
// followed, whatever it points at, and nothing but a regular file is opened.
TEST_F(FilesTest, LinksAndOtherEntriesAreNeitherListedNorFollowed) {
  fs::create_directory("away");
  Touch("away/REAL.OQL", "outside");
  fs::create_symlink("away/REAL.OQL", "LINK.OQL");
  fs::create_symlink("away/NONE.OQL", "DANGLING.OQL");
  fs::create_symlink("away/REAL.OQL", "PLANTED.TMP");
  ASSERT_EQ(::mkfifo("PIPE.OQL", 0600), 0);
  Touch("PLAIN.OQL", "here");

  EXPECT_EQ(FindOrdinaryFiles("*.OQL"), std::vector<std::string>{"PLAIN.OQL"});
  EXPECT_TRUE(AnyOrdinaryFileMatches("*.OQL"));
  EXPECT_FALSE(AnyOrdinaryFileMatches("*.TMP"));

  RecordFile f(1);
  for (const char* name : {"LINK.OQL", "DANGLING.OQL", "PIPE.OQL", "away/REAL.OQL"}) {
    f.Assign(name);
    EXPECT_NE(ErrorOf([&] { f.Reset(kSite); }), 0) << name;
    EXPECT_NE(ErrorOf([&] { f.Reset(kSite, Access::kRead); }), 0) << name;
    EXPECT_FALSE(f.IsOpen()) << name;
  }
  f.Assign("away/NEW.OQL");
  EXPECT_EQ(ErrorOf([&] { f.Rewrite(kSite); }), kPathNotFound);
  EXPECT_EQ(ErrorOf([] { EraseFile("away/REAL.OQL", kSite); }), kPathNotFound);
  EXPECT_EQ(ErrorOf([] { RenameFile("PLAIN.OQL", "away/PLAIN.OQL", kSite); }), kPathNotFound);

  // A file created under a name where a link stands replaces the link; what
  // it pointed at is not touched.
  f.Assign("PLANTED.TMP");
  f.Rewrite(kSite);
  f.Write(Record(1, 'n').data(), kSite);
  f.Close();
  EXPECT_FALSE(fs::is_symlink("PLANTED.TMP"));
  EXPECT_EQ(fs::file_size("PLANTED.TMP"), 1u);
  std::ifstream away("away/REAL.OQL");
  std::string text;
  away >> text;
  EXPECT_EQ(text, "outside");
}

TEST(RuntimeErrorTest, ReportTextAndErrnoMapping) {
  EXPECT_EQ(FormatRuntimeError(IoError(2, MakeSite(0x0012, 0x00AB))), "Runtime error 2 at 0012:00AB.");
  EXPECT_EQ(FormatRuntimeError(IoError(101, MakeSite(0xBEEF, 0x1))), "Runtime error 101 at BEEF:0001.");
  struct Case {
    int err, code;
  };
  const Case cases[] = {{ENOENT, 2},  {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EACCES, 5},
                        {EPERM, 5},   {EROFS, 5},   {EISDIR, 5},       {EIO, 77},
                        {ENOSPC, 77}};
  for (const Case& c : cases) EXPECT_EQ(IoCodeFromErrno(c.err, 77), c.code) << c.err;
  try {
    RaiseIoError(kDiskReadError, kSite);
    FAIL() << "RaiseIoError returned";
  } catch (const IoError& e) {
    EXPECT_EQ(e.Code(), 100);
    EXPECT_EQ(e.Site(), kSite);
  }
}

}  // namespace
}  // namespace oq::platform
