// The board's place on the page and the fixed lines under its pools.
#include "puzzle/board_layout.h"

namespace oq::puzzle {

const char kCompletionLine1[] = "Complete the Acrostic by choosing letters from the columns";
const char kCompletionLine2[] = "directly underneath. The letters which are left over will ";

int BoardFrameLeft(int columns) { return (80 - 2 * columns) / 2; }

}  // namespace oq::puzzle
