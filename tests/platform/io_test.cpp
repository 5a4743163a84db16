// The whole-buffer loop against a system that takes a little at a time, is
// interrupted, fails, or takes nothing.
#include "platform/io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace oq::platform {
namespace {

// Each call answers the next of `answers`: a count to take (cut to what is
// left), or -errno to fail with.
struct ScriptedWrites {
  std::vector<long> answers;
  std::string taken;
  std::size_t calls = 0;
  ssize_t operator()(const std::string& from, std::size_t done, std::size_t left) {
    const long a = answers.at(calls++);
    if (a < 0) {
      errno = static_cast<int>(-a);
      return -1;
    }
    const std::size_t n = std::min(static_cast<std::size_t>(a), left);
    taken.append(from, done, n);
    return static_cast<ssize_t>(n);
  }
};

TEST(IoTest, TransferAllGoesOnAfterPartsAndSignalsAndStopsAtAFailure) {
  struct Case {
    const char* name;
    std::vector<long> answers;
    bool whole;
    std::string taken;
    int error;  // errno after a failure
  };
  const std::string bytes = "0123456789";
  const Case cases[] = {
      {"at once", {100}, true, bytes, 0},
      {"a byte at a time", std::vector<long>(10, 1), true, bytes, 0},
      {"parts and signals", {3, -EINTR, -EINTR, 4, -EINTR, 3}, true, bytes, 0},
      {"fails after a part", {4, -ENOSPC}, false, "0123", ENOSPC},
      {"takes nothing", {6, 0}, false, "012345", EIO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedWrites writes{c.answers, "", 0};
    errno = 0;
    const bool whole =
        TransferAll(bytes.size(), [&](std::size_t done, std::size_t left) { return writes(bytes, done, left); });
    EXPECT_EQ(whole, c.whole);
    EXPECT_EQ(writes.taken, c.taken);
    EXPECT_EQ(writes.calls, c.answers.size()) << "called again after the end or a failure";
    if (!c.whole) {
      EXPECT_EQ(errno, c.error);
    }
  }
  ScriptedWrites none{{}, "", 0};
  EXPECT_TRUE(TransferAll(0, [&](std::size_t done, std::size_t left) { return none(bytes, done, left); }));
  EXPECT_EQ(none.calls, 0u);
}

}  // namespace
}  // namespace oq::platform
