// Storage of the shared puzzle data.
#include "puzzle/globals.h"

#include "puzzle/puzzle_file.h"
#include "puzzle/work_file.h"

namespace oq::puzzle {

// Each accessor returns a reference to a function-local static, built on its first call, so
// callers share one instance whatever the initialisation order of the source files;
// ResetSharedData puts them back.
AcrosticRecord& WorkingRecord() {
  static AcrosticRecord record;
  return record;
}

std::string& CurrentAuthorName() {
  static std::string name;
  return name;
}

uint32_t& RandomGeneratorState() {
  static uint32_t state = 0;
  return state;
}

void ResetSharedData() {
  ClosePuzzleFile();
  CloseWorkFile();
  WorkingRecord() = AcrosticRecord{};
  WorkRecordBuffer() = WorkRecord{};
  CurrentAuthorName().clear();
  RandomGeneratorState() = 0;
}

}  // namespace oq::puzzle
