// The parameters put into a terminfo string (terminfo(5)'s % codes), as
// ncurses' tiparm puts them: the same bytes for the same string.
#pragma once

#include <string>
#include <string_view>

#include "platform/terminal/terminfo_entry.h"

namespace oq::platform::terminal {

constexpr int kMaxTerminfoParams = 9;

// The string with params (count of them, the rest 0) put in. statics holds
// %P[A-Z] from one call to the next; nullptr gives the call its own. A
// string that is no valid format gives what it gives, never more than
// kMaxParamOutput bytes and never a fault.
constexpr size_t kMaxParamOutput = 65536;
std::string EvaluateParams(std::string_view format, const int* params, int count, StaticParamVars* statics = nullptr);

}  // namespace oq::platform::terminal
