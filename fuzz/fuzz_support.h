// What the fuzz targets share: a private current directory for each input;
// the program-wide state's one reset (tui/program_state.h); and Require, which stops
// the run with a message when something that must hold does not, so that
// libFuzzer keeps the input that broke it.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// Each input starts from tui::ResetProgramState() on a fresh HeadlessConsole.
#include "tui/program_state.h"

namespace oq::fuzz {

// The directory the run started in, where libFuzzer's own relative paths
// (corpus, artifacts) point.
inline const std::filesystem::path& StartDirectory() {
  static const std::filesystem::path start = std::filesystem::current_path();
  return start;
}

inline void Require(bool holds, const std::string& what) {
  if (holds) return;
  std::fprintf(stderr, "\nfuzz check failed: %s\n", what.c_str());
  std::error_code ignored;
  std::filesystem::current_path(StartDirectory(), ignored);
  std::abort();
}

// While it lives, the current directory is the process's own scratch
// directory (made on first use, in memory where the machine has /dev/shm, and
// removed at exit), emptied for this input; afterwards the start directory.
class EmptyDirectory {
 public:
  EmptyDirectory() {
    StartDirectory();
    // Never destroyed, so that it is still there when the exit removes it.
    static const std::filesystem::path& dir = *[] {
      const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
      std::string pattern = std::string(base) + "/oq_fuzz_XXXXXX";
      Require(::mkdtemp(pattern.data()) != nullptr, "cannot make a scratch directory");
      std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
      });
      return new std::filesystem::path(pattern);
    }();
    for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry.path());
    std::filesystem::current_path(dir);
  }
  ~EmptyDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(StartDirectory(), ignored);
  }
  EmptyDirectory(const EmptyDirectory&) = delete;
  EmptyDirectory& operator=(const EmptyDirectory&) = delete;
};

}  // namespace oq::fuzz
