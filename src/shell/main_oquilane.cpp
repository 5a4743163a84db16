// oquilane: the creator and the player.
#include "creator/creator_flow.h"
#include "shell/announcement.h"
#include "shell/puzzle_folder.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  oq::shell::ProgramMenu menu = {
      {"Create Oquilane", oq::creator::RunCreator},
      {"Play Oquilane", oq::shell::RunPlayerInPuzzleFolder},
      {"Announcement", oq::shell::RunAnnouncement},
      {"Quit", nullptr},
  };
  return oq::shell::RunProgram(argc, argv, menu);
}
