// Every record is checked before a command sees it: these files come from
// anywhere. The file is read as --check reads it (make_files.h).
#include "make/make_puzzle_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>

#include "make/make_commands.h"
#include "make/make_files.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/record_check.h"

namespace oq::make {

namespace {

// Far more than a file's acrostics, and still an int.
constexpr std::size_t kMaxNumberDigits = 9;

}  // namespace

// Problems with the file as a whole return 1 before `use` is ever called; a problem with one
// acrostic only clears `every`, and the loop goes on to the next number.
int ForEachAcrostic(const std::string& path, const std::vector<int>& numbers, std::ostream& err,
                    const std::function<void(const ChosenAcrostic&)>& use) {
  const std::string where = std::string(kMakeProgram) + ": " + Printable(path) + ": ";
  PuzzleFileBytes file;
  const FileProblem problem = ReadPuzzleFile(path, file);
  if (problem.kind == FileProblem::kNotRegular) {
    err << where << "not a puzzle file (not an ordinary file)\n";
    return 1;
  }
  if (problem.kind != FileProblem::kNone) {
    err << where << (problem.opened ? "cannot read: " : "cannot open: ") << std::strerror(problem.error) << "\n";
    return 1;
  }
  constexpr std::size_t kRecord = puzzle::format::kAcrosticSize;
  // Record 0 is the header, so acrostic n sits at index n with no shift by one. There is no bounds
  // check here; callers keep n in range.
  const auto recordAt = [&file](std::size_t n) {
    return reinterpret_cast<const uint8_t*>(file.bytes.data() + n * kRecord);
  };
  // Has to come before the author is decoded, which reads the whole of record 0.
  if (!file.hasHeader) {
    err << where << "not a puzzle file (shorter than one record of " << kRecord << " bytes)\n";
    return 1;
  }
  if (file.TooLong()) {
    err << where << "not a puzzle file (more than " << puzzle::kMaxAcrostics << " acrostics)\n";
    return 1;
  }
  const std::string author = puzzle::DecodeAcrostic(recordAt(0)).description.str();
  // The acrostics a player is offered; records beyond them are no puzzle.
  const int count = static_cast<int>(std::min<std::size_t>(file.acrostics, puzzle::kMaxListedAcrostics));

  // Repeated numbers are kept, so asking for 3 3 hands acrostic 3 over twice.
  std::vector<int> chosen = numbers;
  if (chosen.empty()) {
    if (count == 0) {
      err << where << "holds no acrostic\n";
      return 1;
    }
    for (int n = 1; n <= count; ++n) chosen.push_back(n);
  }

  bool every = true;
  for (int n : chosen) {
    // Tested before recordAt forms a pointer from n: with a count of 5, both 0 and 6 are reported
    // here.
    if (n < 1 || n > count) {
      err << where << "there is no acrostic " << n << " (the file holds " << count << ")\n";
      every = false;
      continue;
    }
    const puzzle::AcrosticRecord record = puzzle::DecodeAcrostic(recordAt(static_cast<std::size_t>(n)));
    const puzzle::RecordCheck check = puzzle::CheckAcrostic(record);
    if (!check.ok()) {
      err << where << "acrostic " << n << " is damaged (" << check.Reason() << "); skipped\n";
      every = false;
      continue;
    }
    // The record and author are passed by reference to locals, so `use` must copy whatever it
    // keeps after returning.
    use({record, author, n, count});
  }
  return every ? 0 : 1;
}

// On false, `number` is left as it was.
bool ParseAcrosticNumber(const std::string& text, int& number) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  // Zeros are stripped before the length test, so "0000000012" counts as two digits and gives 12.
  // All zeros give 0, which ForEachAcrostic then reports as not in the file.
  const std::size_t lead = text.find_first_not_of('0');
  const std::string digits = lead == std::string::npos ? "0" : text.substr(lead);
  // Keeps std::stoi from throwing on a value too large for int.
  if (digits.size() > kMaxNumberDigits) return false;
  number = std::stoi(digits);
  return true;
}

}  // namespace oq::make
