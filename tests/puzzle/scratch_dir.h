// A fresh temporary directory made current for one test, removed afterwards,
// plus small helpers to write and read whole files as bytes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace oq::testing {

using Bytes = std::vector<uint8_t>;

// Tests can use bare file names because the working directory is switched, which affects the whole
// process: two such tests must not run at once in one process. A fixture that overrides TearDown
// closes its files first and then calls this one.
class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp puts the chosen name over the X's.
    char pattern[] = "/tmp/oq_files_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    oldDir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(oldDir_);
    // With an error code, a failed removal does not throw.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  static void WriteBytes(const std::string& name, const Bytes& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static Bytes ReadBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    // Stream buffer iterators skip no whitespace, so every byte is kept. A missing file gives an
    // empty result.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static bool Exists(const std::string& name) { return std::filesystem::exists(name); }

 private:
  std::filesystem::path dir_;
  std::filesystem::path oldDir_;
};

}  // namespace oq::testing
