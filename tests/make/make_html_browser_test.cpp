// The pages of oquilane-make --export html played in a real browser: the
// pages of the puzzle files the build makes and one of a hostile record,
// opened in Debian's Chromium by tests/make/web/page_test.mjs, which drives
// it with puppeteer-core from npm (installed into the build by
// scripts/npm_deps.sh). Skipped, with the reason, where node, Chromium or
// the package is missing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "make_run.h"
#include "puzzle/sample_records.h"
#include "support/record_files.h"

namespace oq::make {
namespace {

using oq::testing::PuzzleFileOf;

std::string TextOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The pages of the puzzle files the build makes, and one of a hostile
// record, played in Chromium by real key presses and clicks; the script
// says what it checks and where it leaves its screenshots.
class PagesInABrowser : public testing::MakeRunTest {
 protected:
  void SetUp() override {
    testing::MakeRunTest::SetUp();
    modules_ = std::string(OQ_BINARY_DIR) + "/web-check/node_modules";
    if (std::system("command -v node >/dev/null 2>&1") != 0) GTEST_SKIP() << "node is not installed";
    if (::access("/usr/bin/chromium", X_OK) != 0)
      GTEST_SKIP() << "Chromium is not installed (scripts/deps.sh installs Debian's chromium as root)";
    if (!std::filesystem::exists(modules_ + "/puppeteer-core/package.json"))
      GTEST_SKIP() << "puppeteer-core is not in " << modules_
                   << " (scripts/test.sh installs it where npm reaches its registry)";
  }
  std::string modules_;
};

TEST_F(PagesInABrowser, PlayAsTheBoardDoes) {
  std::vector<std::string> pages;
  for (const char* name : {"CLASSICS", "PROVERBS", "PLAYS", "SCIENCE", "SEA", "NOVELS"}) {
    const std::string file = std::string(OQ_BINARY_DIR) + "/data/" + name + ".OQL";
    ASSERT_TRUE(Exists(file)) << "the build makes " << file;
    ASSERT_EQ(Make({"--export", "html", file}), 0) << Err();
    pages.push_back(std::string(name) + ".html");
  }
  std::string wild = "</script><b>B</b><img src=x onerror=alert(1)>&";
  for (int i = 1; wild.size() < 50; ++i) wild += static_cast<char>(i * 37 % 256);
  WriteBytes("wild.OQL", PuzzleFileOf(wild, {testing::HostileAcrostic(wild)}));
  ASSERT_EQ(Make({"--export", "html", "wild.OQL"}), 0) << Err();

  const std::string shots = std::string(OQ_BINARY_DIR) + "/web-check/screenshots";
  std::filesystem::create_directories(shots);
  std::filesystem::copy_file(std::string(OQ_SOURCE_DIR) + "/tests/make/web/page_test.mjs", "page_test.mjs");
  std::filesystem::create_directory_symlink(modules_, "node_modules");
  std::string command = "node page_test.mjs --shots " + shots + " --hostile wild.html";
  for (const std::string& page : pages) command += " " + page;
  std::string output;
  const int status = std::system((command + " >run.txt 2>&1").c_str());
  output = TextOf("run.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find(", 0 failed"), std::string::npos) << output;
  std::cout << output;
}

}  // namespace
}  // namespace oq::make
