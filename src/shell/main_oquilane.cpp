// oquilane: the creator and the player.
#include "shell/startup.h"

int main(int argc, char** argv) {
  oq::shell::ProgramMenu menu = {
      {"Create Oquilane", [] {}},
      {"Play Oquilane", [] {}},
      {"Announcement", [] {}},
      {"Quit", nullptr},
  };
  return oq::shell::RunProgram(argc, argv, menu);
}
