#include "platform/files/file_size_signal.h"

#include <signal.h>

#include <cstring>

namespace oq::platform {

void IgnoreFileSizeSignal() {
  struct sigaction ignore;
  std::memset(&ignore, 0, sizeof ignore);
  sigemptyset(&ignore.sa_mask);
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace oq::platform
