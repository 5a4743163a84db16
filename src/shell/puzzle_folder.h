// Which folder the player works in. Every screen works in the current folder,
// and the player does too when that folder holds a puzzle file. When it holds
// none and the puzzle files that come with the game are installed, the player
// works instead in the user's own folder for them, $XDG_DATA_HOME/oquilane
// (~/.local/share/oquilane), made on first use and given a copy of each
// installed puzzle file it lacks: the installed ones are read-only and
// shared, and a save writes into the file itself. The creator, and every
// screen once the player has returned, work in the folder the program was
// in.
#pragma once

#include <functional>
#include <string>

namespace oq::shell {

// The way from the folder of the installed programs to the installed puzzle
// files, as the build was configured ("../share/oquilane").
extern const char kCollectionFromProgram[];

// The folders one Play takes: the installed puzzle files ("" when they are
// not installed) and the user's folder for them ("" when there is none).
struct PuzzleFolders {
  std::string collection;
  std::string user;
};

// The installed puzzle files' folder of a program at `programPath` (an
// absolute path): kCollectionFromProgram from its folder, or "" when no
// folder is there. Found from the program rather than from the prefix it
// was built for, so that a tree unpacked or installed elsewhere finds its
// own, and a program run from its build tree finds none.
std::string CollectionFolderFor(const std::string& programPath);

// The user's folder from XDG_DATA_HOME and HOME (each may be null): an
// XDG_DATA_HOME that is empty or not absolute does not count, as the XDG
// base directory rules say, and HOME then gives ~/.local/share. "" when
// neither gives an absolute folder.
std::string UserFolderFrom(const char* xdgDataHome, const char* home);

// This run's: the program's own place (/proc/self/exe) and the environment.
PuzzleFolders ProgramPuzzleFolders();

// Runs `play` in the folder the player works in, with the current folder back
// afterwards (also when `play` throws). In the user's folder, first each
// ordinary *.OQL file of the installed ones that it holds in no spelling is
// copied into it, mode 0644 whatever the installed file's; a file that is
// there is never written. When the folder cannot be made or filled, a
// message says why before `play` runs, and `play` runs there only if it
// holds a puzzle file after all, else in the current folder, whose answer is
// that no puzzle file is there.
void PlayInPuzzleFolder(const std::function<void()>& play, const PuzzleFolders& folders);

// The main menu's Play item: the player in this run's folder.
void RunPlayerInPuzzleFolder();

}  // namespace oq::shell
