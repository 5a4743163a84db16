// The announcement of the main menu: a page about the maker's other programs
// that offers to print a request form, then returns on any other key; the
// main menu repaints its own screen after.
#pragma once

namespace oq::shell {

void RunAnnouncement();

}  // namespace oq::shell
