// The rule for the name of a working file, shared by the creator's name box
// and oquilane-make's NAME, so that a name one refuses the other refuses too,
// with the same reason. The file lists show at most 15 characters of a name.
#pragma once

#include <string>

namespace oq::compose {

// The extension every working file is given, whatever was typed after a ".".
extern const char kWorkExtension[];

// The reason a typed name is refused, or "" when it is taken: a "/" (it would
// lead out of the current directory), a wildcard, nothing before the dot, or
// more than 15 characters once ".oqs" is forced. A name is never cut.
std::string WorkFileNameProblem(const std::string& typed);

}  // namespace oq::compose
