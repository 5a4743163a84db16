// Direct writers: attributes, wrapping past column 80 and the buffer's end.
#include "tui/screen_writer.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_console.h"

namespace oq::tui {
namespace {

TEST(ScreenWriterTest, ShowTextAtWrapsToNextRowAndStaysInBuffer) {
  platform::HeadlessConsole console;
  ShowTextAt(75, 1, 14, 4, "0123456789");
  EXPECT_EQ(console.Bytes(75, 1, 6), "012345");
  EXPECT_EQ(console.Bytes(1, 2, 4), "6789");
  EXPECT_EQ(console.AttrAt(1, 2), 0x4E);
  ShowTextAt(78, 25, 15, 0, "ABCDEFG");  // past the last cell: cut, never outside
  EXPECT_EQ(console.Bytes(78, 25, 3), "ABC");
}

}  // namespace
}  // namespace oq::tui
