// The reset of the program-wide state, in the order start-up needs it.
#include "tui/program_state.h"

#include "platform/text_output.h"
#include "puzzle/globals.h"
#include "tui/common.h"
#include "tui/keyboard.h"
#include "tui/windows.h"

namespace oq::tui {

void ResetProgramState() {
  puzzle::ResetSharedData();
  // The run time's own screen support: whole-screen text window, light grey.
  platform::Crt().Reset();
  InitKeysAndMouse();
  InitWindows();
  PrepareFooter();
}

}  // namespace oq::tui
