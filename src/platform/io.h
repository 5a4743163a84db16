// The one loop that moves a whole buffer through read(2) or write(2), which
// may take part of it, or be interrupted by a signal before taking any.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace oq::platform {

// `size` bytes, by as many calls of `part(done, left)` as the system needs;
// each moves some of the `left` bytes from `done` on and answers as read(2)
// and write(2) do. False, with errno, when a call fails; one that moves
// nothing (the end of a file being read, a device that takes nothing and
// says nothing) fails with EIO.
template <typename Part>
bool TransferAll(std::size_t size, Part&& part) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = part(done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Every byte to `fd` by write(2) itself, not through the installed FileOps.
inline bool WriteAll(int fd, const void* bytes, std::size_t size) {
  const char* from = static_cast<const char*>(bytes);
  return TransferAll(size, [&](std::size_t done, std::size_t left) { return ::write(fd, from + done, left); });
}

}  // namespace oq::platform
