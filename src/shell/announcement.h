// The announcement page of the main menu: a page about the program that
// waits for a key and returns; the main menu repaints its own screen after.
#pragma once

namespace oq::shell {

void RunAnnouncement();

}  // namespace oq::shell
