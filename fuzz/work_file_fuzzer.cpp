// A working file's bytes, as the creator may find any file named X.oqs:
// compacted and built into a puzzle file as Quit does it, over a puzzle file
// of an earlier build, and every whole record rebuilt by the layout, grid,
// pool and filler-row routines. What must hold: Quit ends cleanly, keeps
// exactly the records not marked deleted and makes the puzzle file of
// exactly their acrostics (or removes both files when no acrostic is left),
// leaves no temporary file, the player opens what it built, and whatever a
// layout of a damaged record lets through builds an acrostic the player's
// check accepts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "compose/puzzle_build.h"
#include "compose/work_file_run.h"
#include "fuzz_support.h"
#include "platform/headless/headless_console.h"
#include "puzzle/puzzle_file.h"
#include "support/file_bytes.h"

namespace {

using oq::fuzz::Require;
namespace puzzle = oq::puzzle;
constexpr std::size_t kWork = puzzle::format::kWorkSize;
constexpr std::size_t kPuzzle = puzzle::format::kAcrosticSize;
constexpr const char kWorkName[] = "FUZZ.oqs";
constexpr const char kPuzzleName[] = "FUZZ.OQL";

bool Exists(const char* name) { return std::filesystem::exists(name); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > 8 * kWork + kWork / 2) return 0;
  const oq::fuzz::EmptyDirectory scratch;
  oq::platform::HeadlessConsole console;
  oq::tui::ResetProgramState();
  const std::vector<uint8_t> file(data, data + size);
  oq::testing::WriteFileBytes(kWorkName, file);
  oq::testing::WriteFileBytes(kPuzzleName, std::vector<uint8_t>(1000, 0xEE));

  const oq::compose::testing::ExpectedQuit expected = oq::compose::testing::ExpectQuit(file);
  try {
    oq::compose::QuitWorkFile(kWorkName, oq::compose::LookAtPuzzleFile(kWorkName));
    puzzle::CloseWorkFile();
  } catch (const std::exception& e) {
    Require(false, std::string("Quit stopped: ") + e.what());
  }
  for (const auto& entry : std::filesystem::directory_iterator("."))
    Require(entry.path().filename().string()[0] != '.', "a temporary file was left");
  if (expected.filesGone) {
    Require(!Exists(kWorkName) && !Exists(kPuzzleName), "files without an acrostic were kept");
  } else {
    Require(oq::testing::ReadFileBytes(kWorkName) == expected.work, "the compaction kept other records");
    Require(oq::testing::ReadFileBytes(kPuzzleName) == expected.puzzle, "the puzzle file is not the acrostics kept");
    try {
      puzzle::OpenPuzzleFile(kPuzzleName);
      const int acrostics = static_cast<int>(expected.puzzle.size() / kPuzzle) - 1;
      Require(puzzle::AcrosticCount() == acrostics, "the built file counts other acrostics");
      Require(static_cast<int>(puzzle::ListAcrostics().size()) == std::min(acrostics, puzzle::kMaxListedAcrostics),
              "the built file lists other acrostics");
      puzzle::ClosePuzzleFile();
    } catch (const std::exception& e) {
      Require(false, std::string("the built puzzle file does not open: ") + e.what());
    }
  }

  for (std::size_t n = 0; n < size / kWork; ++n) {
    const oq::compose::testing::Rebuilt rebuilt =
        oq::compose::testing::RebuildRecord(puzzle::DecodeWork(data + n * kWork));
    Require(rebuilt.problem.empty(), "record " + std::to_string(n) + ": " + rebuilt.problem);
  }
  return 0;
}
