// The run time's input/output error report: one fatal path for every failed
// file operation. The failing operation throws IoError; main() catches it,
// restores the terminal, prints "Runtime error N at SSSS:OOOO." on standard
// error and exits with N.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace oq::platform {

// A stable id of the code location that failed, printed as SSSS:OOOO.
using IoSite = uint32_t;
constexpr IoSite MakeSite(uint16_t segment, uint16_t offset) {
  return (static_cast<uint32_t>(segment) << 16) | offset;
}

// The run time's error numbers.
enum IoCode : int {
  kFileNotFound = 2,
  kPathNotFound = 3,
  kAccessDenied = 5,
  kDiskReadError = 100,
  kDiskWriteError = 101,
};

class IoError : public std::runtime_error {
 public:
  // `systemError`: the errno of the call that failed, 0 when none says more
  // than the code (a record cut short, a name refused).
  IoError(int code, IoSite site, int systemError = 0);
  int Code() const { return code_; }
  IoSite Site() const { return site_; }
  int SystemError() const { return systemError_; }

 private:
  int code_;
  IoSite site_;
  int systemError_;
};

// The error number for errno, or `fallback` when errno names none of ours.
int IoCodeFromErrno(int err, int fallback);
[[noreturn]] void RaiseIoError(int code, IoSite site, int systemError = 0);
// "Runtime error N at SSSS:OOOO."
std::string FormatRuntimeError(const IoError& error);

}  // namespace oq::platform
