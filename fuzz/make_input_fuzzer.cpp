// oquilane-make's input text: parsed, each acrostic it yields composed as
// the entry screens would, every line laid out by --layout, and the whole
// text built into files in an empty folder. What must hold: every problem
// is reported at a line of the text; whatever composes is an acrostic in its
// start position that the player's check accepts; --layout answers each
// quotation with a block of its own; and the build writes the two files,
// holding every acrostic, exactly when the text has no problem, and writes
// nothing otherwise.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "make/make_tool.h"
#include "fuzz_support.h"
#include "platform/headless/headless_console.h"
#include "puzzle/globals.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/record_check.h"
#include "support/file_bytes.h"

namespace {

using oq::fuzz::Require;
namespace puzzle = oq::puzzle;
namespace make = oq::make;

std::vector<std::string> Listing() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

bool InStartPosition(const puzzle::AcrosticRecord& r) {
  for (int c = 1; c <= r.columns; ++c)
    for (int k = 1; k <= r.rows; ++k) {
      const puzzle::Cell& square = r.cell(c, k);
      const puzzle::Cell& pool = r.cell(c, 4 + k);
      if (square.shown != (square.answer == ' ' ? puzzle::kBlankSquare : ' ') || pool.shown != pool.answer)
        return false;
    }
  return true;
}

// Every acrostic the text yields; false when one is refused.
bool ComposeEach(const make::MakeInput& input, int lines) {
  bool all = true;
  for (const make::MakeEntry& entry : input.acrostics) {
    puzzle::WorkRecord work;
    make::MakeError error;
    if (!make::ComposeFromEntry(entry, work, error)) {
      Require(error.line >= 1 && error.line <= lines, "a refusal at line " + std::to_string(error.line));
      all = false;
      continue;
    }
    const puzzle::RecordCheck check = puzzle::CheckAcrostic(work.acrostic);
    Require(check.ok(), "a composed acrostic fails the check: " + check.Reason());
    Require(InStartPosition(work.acrostic), "a composed acrostic is not in its start position");
    Require(work.acrostic.fillerCount == work.hiddenPhrase.length, "the filler count is not the phrase's length");
  }
  return all;
}

void LayOutEachLine(const std::string& text) {
  std::vector<std::string> args = {"--layout"};
  std::istringstream lines(text);
  for (std::string line; args.size() < 9 && std::getline(lines, line);) args.push_back(line);
  if (args.size() == 1) return;
  std::ostringstream out, err;
  const int status = make::RunMake(args, out, err);
  Require(status == 0 || status == 1, "--layout answered " + std::to_string(status));
  std::size_t blocks = 0;
  const std::string printed = out.str();
  for (std::size_t at = 0; (at = printed.find("\nquotation: ", at)) != std::string::npos; ++at) ++blocks;
  if (printed.rfind("quotation: ", 0) == 0) ++blocks;
  Require(blocks >= args.size() - 1, "--layout left a quotation without its block");
  Require(printed.size() >= 2 && printed.compare(printed.size() - 2, 2, "\n\n") == 0,
          "--layout's last block does not end with an empty line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > 64 * 1024) return 0;
  const oq::fuzz::EmptyDirectory scratch;
  oq::platform::HeadlessConsole console;
  oq::tui::ResetProgramState();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;

  std::vector<make::MakeError> errors;
  const make::MakeInput input = make::ParseMakeInput(text, errors);
  // Line 0 is the whole file: the one problem of a file that is no text.
  for (const make::MakeError& e : errors)
    Require((e.line >= 1 && e.line <= lines) || (e.line == 0 && errors.size() == 1),
            "a problem reported at line " + std::to_string(e.line));
  const bool composed = ComposeEach(input, lines);
  LayOutEachLine(text);

  oq::testing::WriteFileBytes("in.txt", std::vector<uint8_t>(data, data + size));
  std::ostringstream out, err;
  int status = 0;
  try {
    status = make::RunMake({"in.txt", "FUZZ"}, out, err);
  } catch (const std::exception& e) {
    Require(false, std::string("the build stopped: ") + e.what());
  }
  const bool clean = errors.empty() && composed;
  Require(status == (clean ? 0 : 1), "the build answered " + std::to_string(status) + ": " + err.str());
  if (!clean) {
    Require(Listing() == std::vector<std::string>{"in.txt"}, "a refused input wrote files");
    return 0;
  }
  Require(Listing() == (std::vector<std::string>{"FUZZ.OQL", "FUZZ.oqs", "in.txt"}), "the build left other files");
  try {
    puzzle::OpenPuzzleFile("FUZZ.OQL");
    Require(puzzle::AcrosticCount() == static_cast<int>(input.acrostics.size()), "the puzzle file lost acrostics");
    for (int n = 1; n <= puzzle::AcrosticCount(); ++n) {
      puzzle::ReadAcrostic(n);
      Require(puzzle::CheckAcrostic(puzzle::WorkingRecord()).ok(), "a built record fails the check");
    }
    puzzle::ClosePuzzleFile();
  } catch (const std::exception& e) {
    Require(false, std::string("the built puzzle file does not open: ") + e.what());
  }
  return 0;
}
