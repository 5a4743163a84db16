// A write past the file-size limit (`ulimit -f`, RLIMIT_FSIZE) raises
// SIGXFSZ, whose default action ends the process on the spot: in the middle
// of a save, with the game and the position gone. Ignored, the write fails
// with EFBIG instead, and the writer reports it as every other failed write
// (atomic_write.h: "the file would be too large"). Each program of ours
// calls this first thing in main(), before it writes anything.
#pragma once

namespace oq::platform {

void IgnoreFileSizeSignal();

}  // namespace oq::platform
