// Storage of the shared puzzle data.
#include "puzzle/globals.h"

namespace oq::puzzle {

AcrosticRecord& WorkingRecord() {
  static AcrosticRecord record;
  return record;
}

std::string& CurrentAuthorName() {
  static std::string name;
  return name;
}

}  // namespace oq::puzzle
