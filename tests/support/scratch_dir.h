// A fresh temporary directory made current for one test and removed
// afterwards, as a member (ScratchDir) or as a fixture (ScratchDirTest) with
// small helpers to write and read whole files as bytes (file_bytes.h).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "support/file_bytes.h"

namespace oq::testing {

// The directory is made and entered on construction and left and removed on
// destruction, so a fixture that holds one as a member works in it throughout.
// Tests that force many files onto the disk ask for a memory file system
// where there is one: on a real disk those waits outweigh the test itself.
class ScratchDir {
 public:
  explicit ScratchDir(bool inMemory = false) {
    const std::string base = inMemory && std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/oq_test_XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    oldDir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::current_path(oldDir_, ignored);
    std::filesystem::remove_all(dir_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& Path() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::filesystem::path oldDir_;
};

class ScratchDirTest : public ::testing::Test {
 protected:

  static void WriteBytes(const std::string& name, const Bytes& bytes) { WriteFileBytes(name, bytes); }
  static Bytes ReadBytes(const std::string& name) { return ReadFileBytes(name); }
  static bool Exists(const std::string& name) { return std::filesystem::exists(name); }

 private:
  ScratchDir scratch_;
};

}  // namespace oq::testing
