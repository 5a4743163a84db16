// The working file's name rule; see work_file_name.h.
#include "compose/work_file_name.h"

#include <cstring>

#include "text/text_helpers.h"

namespace oq::compose {

// Checks the whole typed name for forbidden characters, then its base without the extension for
// blankness and length, returning the first reason met.
const char kWorkExtension[] = ".oqs";

namespace {
constexpr std::size_t kMaxWorkFileName = 15;
}  // namespace

std::string WorkFileNameProblem(const std::string& typed) {
  if (typed.find('/') != std::string::npos) return "A name may not contain \"/\".";
  if (typed.find_first_of("*?") != std::string::npos) return "A name may not contain * or ?.";
  const std::string base = text::StripExtension(typed);
  if (text::IsBlank(base)) return "The name needs letters before the dot.";
  // A base of 11 plus the extension's 4 makes 15 and passes, 12 makes 16; the message spells out
  // both values, so it must change with either constant.
  if (base.size() + std::strlen(kWorkExtension) > kMaxWorkFileName) return "At most 11 characters before \".oqs\".";
  return std::string();
}

}  // namespace oq::compose
