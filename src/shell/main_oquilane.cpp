// oquilane: the creator and the player.
#include "shell/announcement.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  oq::shell::ProgramMenu menu = {
      {"Create Oquilane", [] {}},
      {"Play Oquilane", [] {}},
      {"Announcement", oq::shell::RunAnnouncement},
      {"Quit", nullptr},
  };
  return oq::shell::RunProgram(argc, argv, menu);
}
