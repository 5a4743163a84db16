// oquilane-make run in a scratch folder with its output kept, for the tests
// of the commands that read what the build wrote (--print, --export): the
// golden files of tests/make/golden/ and the worked example built from its
// text source by the tool itself, so that its pools are the creator's.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "make/make_tool.h"
#include "puzzle/acrostic_record.h"
#include "support/scratch_dir.h"

namespace oq::make::testing {

inline std::string Golden(const std::string& name) {
  std::ifstream in(std::string(OQ_SOURCE_DIR) + "/tests/make/golden/" + name, std::ios::binary);
  EXPECT_TRUE(in) << "no golden file " << name;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A record that passes the record check and holds every byte it lets
// through: 38 columns and four rows of cells whose characters are spread
// over all 256 codes (grid square 1,1 blank), every one drawn at 1,1 and
// showing a block, and both texts `texts`.
inline puzzle::AcrosticRecord HostileAcrostic(const std::string& texts) {
  puzzle::AcrosticRecord record;
  record.columns = 38;
  record.rows = 4;
  record.description = texts;
  record.completionSentence = texts;
  for (int c = 1; c <= 38; ++c)
    for (int r = 1; r <= 8; ++r) {
      puzzle::Cell& cell = record.cell(c, r);
      cell.screenColumn = 1;
      cell.screenRow = 1;
      cell.answer = static_cast<uint8_t>((c * 8 + r) * 29 % 256);
      cell.shown = puzzle::kBlankSquare;
    }
  record.cell(1, 1).answer = ' ';
  return record;
}

class MakeRunTest : public oq::testing::ScratchDirTest {
 protected:
  int Make(const std::vector<std::string>& args) {
    Clear();
    return RunMake(args, out_, err_);
  }
  // STITCH.OQL and STITCH.oqs from the worked example.
  void MakeStitch() {
    const std::string source = Golden("stitch.txt");
    WriteBytes("stitch.txt", oq::testing::Bytes(source.begin(), source.end()));
    ASSERT_EQ(Make({"stitch.txt", "STITCH"}), 0) << Err();
  }
  struct UsageCase {
    std::vector<std::string> args;
    const char* problem;
  };
  // Each run is refused with status 2, nothing on standard output, and the
  // problem over the command's usage line on standard error.
  void ExpectUsageErrors(const std::vector<UsageCase>& cases, const std::string& usageLine) {
    for (const UsageCase& c : cases) {
      SCOPED_TRACE(c.problem);
      EXPECT_EQ(Make(c.args), 2);
      EXPECT_EQ(Out(), "");
      EXPECT_EQ(Err(), std::string("oquilane-make: ") + c.problem + "\nusage: oquilane-make " + usageLine + "\n");
    }
  }
  void Clear() {
    out_.str("");
    err_.str("");
  }
  std::string Out() const { return out_.str(); }
  std::string Err() const { return err_.str(); }

  std::ostringstream out_, err_;
};

}  // namespace oq::make::testing
