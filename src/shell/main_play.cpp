// oquilane-play: the player alone; the creator is not linked into it.
#include "shell/announcement.h"
#include "shell/puzzle_folder.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  oq::shell::ProgramMenu menu = {
      {"Play Oquilane", oq::shell::RunPlayerInPuzzleFolder},
      {"Announcement", oq::shell::RunAnnouncement},
      {"Quit", nullptr},
  };
  return oq::shell::RunProgram(argc, argv, menu);
}
