// Error numbers and the text of the runtime error report.
#include "platform/runtime_error.h"

#include <cerrno>
#include <cstdio>

namespace oq::platform {

// what() carries only the number; the site and errno are reached through the accessors.
IoError::IoError(int code, IoSite site, int systemError)
    : std::runtime_error("runtime error " + std::to_string(code)), code_(code), site_(site), systemError_(systemError) {}

// An err of 0 or any unlisted errno yields the caller's fallback, so a failed read and a failed
// write can report different numbers.
int IoCodeFromErrno(int err, int fallback) {
  switch (err) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
      return kAccessDenied;
    default:
      return fallback;
  }
}

void RaiseIoError(int code, IoSite site, int systemError) { throw IoError(code, site, systemError); }

std::string FormatRuntimeError(const IoError& error) {
  char buf[64];
  // The site's high half prints first, zero-padded: 0x001200AB gives 0012:00AB. The longest result
  // is 39 characters, so buf never truncates.
  std::snprintf(buf, sizeof buf, "Runtime error %d at %04X:%04X.", error.Code(),
                static_cast<unsigned>(error.Site() >> 16), static_cast<unsigned>(error.Site() & 0xFFFF));
  return buf;
}

}  // namespace oq::platform
