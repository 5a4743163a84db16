// The real oquilane-make under a file-size limit (`ulimit -f`) too small for
// what it writes, started as a shell starts it, with SIGXFSZ at its default:
// the program is not killed by the signal, says on its error lines that the
// file would be too large, ends with the runtime error's number, and leaves
// the files that were there whole and nothing of its own beside them.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/file_size_limit.h"
#include "support/scratch_dir.h"

namespace oq::make {
namespace {

namespace fs = std::filesystem;
using oq::testing::Bytes;

const std::string kMake = std::string(OQ_BINARY_DIR) + "/src/shell/oquilane-make";
const std::string kClassics = std::string(OQ_SOURCE_DIR) + "/data/classics.txt";

std::vector<std::string> Listing() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string TextOf(const std::string& name) {
  const Bytes bytes = oq::testing::ReadFileBytes(name);
  return std::string(bytes.begin(), bytes.end());
}

class MakeFileSizeLimit : public oq::testing::ScratchDirTest {
 protected:
  // The program's exit status (128 + a signal that ended it); its standard
  // error lands in "err.txt".
  static int RunLimited(rlim_t bytes, const std::vector<std::string>& args) {
    const oq::testing::LimitedRun run = oq::testing::RunUnderFileSizeLimit(bytes, [&args] {
      ::signal(SIGXFSZ, SIG_DFL);
      std::vector<char*> argv{const_cast<char*>(kMake.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("err.txt", "w", stderr))
        return std::string("no output files");
      ::execv(kMake.c_str(), argv.data());
      return std::string("not started");
    });
    EXPECT_EQ(run.report, "");
    return run.status;
  }
};

// The sample set's working file is 44800 bytes and its puzzle file 40032:
// with a limit of 16 kB the working file fails first, and the old pair, of
// other bytes, stays as it was.
TEST_F(MakeFileSizeLimit, ABuildOverOldFilesKeepsThem) {
  const Bytes oldWork(2800, 0x11), oldPuzzle(2502, 0x22);
  WriteBytes("CLASSICS.oqs", oldWork);
  WriteBytes("CLASSICS.OQL", oldPuzzle);
  EXPECT_EQ(RunLimited(16 * 1024, {"--force", kClassics, "CLASSICS"}), 101);
  const std::string err = TextOf("err.txt");
  EXPECT_EQ(err.rfind("oquilane-make: CLASSICS.oqs and CLASSICS.OQL could not be written: the file would be too "
                      "large\nRuntime error 101 at ",
                      0),
            0u)
      << err;
  EXPECT_EQ(ReadBytes("CLASSICS.oqs"), oldWork);
  EXPECT_EQ(ReadBytes("CLASSICS.OQL"), oldPuzzle);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"CLASSICS.OQL", "CLASSICS.oqs", "err.txt"}));
}

// An acrostic's JPZ file is about 10 kB: under a limit of 8 kB the first one
// fails, and the file of that name from an earlier export stays.
TEST_F(MakeFileSizeLimit, AnExportKeepsTheOldFile) {
  ASSERT_EQ(RunLimited(1 << 20, {kClassics, "CLASSICS"}), 0) << TextOf("err.txt");
  WriteBytes("CLASSICS-1.jpz", Bytes{'o', 'l', 'd'});
  EXPECT_EQ(RunLimited(8 * 1024, {"--export", "jpz", "CLASSICS.OQL", "1", "2"}), 101);
  EXPECT_EQ(TextOf("err.txt"),
            "oquilane-make: CLASSICS-1.jpz could not be written: the file would be too large\n"
            "Runtime error 101 at 0006:0020.\n");
  EXPECT_EQ(TextOf("CLASSICS-1.jpz"), "old");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"CLASSICS-1.jpz", "CLASSICS.OQL", "CLASSICS.oqs", "err.txt"}));
}

}  // namespace
}  // namespace oq::make
