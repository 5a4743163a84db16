# Copies the man page IN to OUT with the version in its header: the source
# field "Oquilane" of the .TH line becomes "Oquilane VERSION", so that the
# pages in the tree never fall behind the program.
# Usage: cmake -DIN=page -DOUT=copy -DVERSION=1.0 -P man_page.cmake
file(READ "${IN}" page)
string(REGEX REPLACE "^(\\.TH [^\n]* )\"Oquilane\"" "\\1\"Oquilane ${VERSION}\"" versioned "${page}")
if(versioned STREQUAL page)
  message(FATAL_ERROR "${IN}: its first line is no .TH with a source field \"Oquilane\" for the version")
endif()
file(WRITE "${OUT}" "${versioned}")
