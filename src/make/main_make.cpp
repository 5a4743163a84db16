// oquilane-make: the creator's Add and Quit driven from a text file. The
// work is in make/make_tool.h; this only hands over the arguments.
#include <iostream>
#include <string>
#include <vector>

#include "make/make_tool.h"
#include "platform/files/file_size_signal.h"

int main(int argc, char** argv) {
  oq::platform::IgnoreFileSizeSignal();
  std::vector<std::string> args(argv + 1, argv + argc);
  return oq::make::RunMake(args, std::cout, std::cerr);
}
