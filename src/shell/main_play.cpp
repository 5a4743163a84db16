// oquilane-play: the player alone; the creator is not linked into it.
#include "player/puzzle_choice.h"
#include "shell/announcement.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  oq::shell::ProgramMenu menu = {
      {"Play Oquilane", oq::player::RunPlayer},
      {"Announcement", oq::shell::RunAnnouncement},
      {"Quit", nullptr},
  };
  return oq::shell::RunProgram(argc, argv, menu);
}
