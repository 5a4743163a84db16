# Read by cpack before each package is made. dpkg-shlibdeps (dpkg-dev) reads
# the libraries the programs really link, and CPack finds the programs to
# hand it with file (package file); both are missing from a minimal Debian
# root, where CPack would stop deep inside its own scripts. Without them the
# package names the libraries a Debian 12 build links, and says why.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
  set(oq_missing)
  find_program(OQ_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(NOT OQ_DPKG_SHLIBDEPS)
    list(APPEND oq_missing "dpkg-shlibdeps (package dpkg-dev)")
  endif()
  find_program(OQ_FILE file)
  if(NOT OQ_FILE)
    list(APPEND oq_missing "file (package file)")
  endif()
  if(oq_missing)
    list(JOIN oq_missing " and " oq_missing)
    message(NOTICE "oquilane: ${oq_missing} not installed, so Depends is the fixed list of a"
                   " Debian 12 build rather than the libraries this build links")
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 11)")
  endif()
endif()
