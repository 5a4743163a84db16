// oquilane-make run in a scratch folder with its output kept, for the tests
// of the commands that read what the build wrote (--print, --export): the
// golden files of tests/make/golden/ and the worked example built from its
// text source by the tool itself, so that its pools are the creator's.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "make/make_tool.h"
#include "support/scratch_dir.h"

namespace oq::make::testing {

inline std::string Golden(const std::string& name) {
  std::ifstream in(std::string(OQ_SOURCE_DIR) + "/tests/make/golden/" + name, std::ios::binary);
  EXPECT_TRUE(in) << "no golden file " << name;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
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
  void Clear() {
    out_.str("");
    err_.str("");
  }
  std::string Out() const { return out_.str(); }
  std::string Err() const { return err_.str(); }

  std::ostringstream out_, err_;
};

}  // namespace oq::make::testing
