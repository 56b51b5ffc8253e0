# The Debian package (`cpack -G DEB` in a build folder): the installed tree of cmake/Install.cmake
# under /usr, stripped, with its runtime Depends computed from the program's libraries
# (dpkg-shlibdeps) and the programs it runs. Installed with `apt install ./vorn_<version>_amd64.deb`.
set(VORN_PACKAGE_MAINTAINER "The Vorn developers <maintainers@vorn.org>" CACHE STRING "The package's Maintainer field")

# Debian's own papers: the copyright file and a changelog, which every package carries.
set(_vorn_made ${CMAKE_BINARY_DIR}/installed-data)
configure_file(${CMAKE_SOURCE_DIR}/data/debian/copyright ${_vorn_made}/copyright COPYONLY)
file(STRINGS ${CMAKE_SOURCE_DIR}/data/release-notes/releases.txt _vorn_releases REGEX "^[0-9]")
set(_vorn_changelog "")
foreach(line IN LISTS _vorn_releases)
  string(REGEX MATCH "^([0-9.]+)[ \t]+([0-9]+)-([0-9]+)-([0-9]+)" _ "${line}")
  set(_version ${CMAKE_MATCH_1})
  # RFC 5322 dates at noon UTC; the weekday comes from the day itself.
  execute_process(COMMAND date -u -R -d "${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4} 12:00"
                  OUTPUT_VARIABLE _date OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(APPEND _vorn_changelog "vorn (${_version}) unstable; urgency=medium\n\n"
         "  * Release ${_version}; its notes are in /usr/share/vorn/ReleaseNotes/${_version}.md.\n\n"
         " -- ${VORN_PACKAGE_MAINTAINER}  ${_date}\n\n")
endforeach()
string(REGEX REPLACE "\n\n$" "\n" _vorn_changelog "${_vorn_changelog}")
file(WRITE ${_vorn_made}/changelog "${_vorn_changelog}")
add_custom_command(OUTPUT ${_vorn_made}/changelog.gz
                   COMMAND ${VORN_GZIP} -9 -n -c ${_vorn_made}/changelog > ${_vorn_made}/changelog.gz
                   DEPENDS ${_vorn_made}/changelog VERBATIM)
add_custom_target(vorn_package_changelog ALL DEPENDS ${_vorn_made}/changelog.gz)
install(FILES ${_vorn_made}/copyright ${_vorn_made}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vorn)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorn)
set(CPACK_PACKAGE_VENDOR "The Vorn developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VORN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "radial launcher for the Linux desktop")
set(CPACK_PACKAGE_DESCRIPTION "Vorn opens a ring of slots under the pointer when you press a shortcut, a
mouse button or an extra button of your mouse. A slot opens an app, a file,
a folder or a link, sends a keystroke, presses a command in the front app's
menu bar, runs a shell command, or locks the screen or the keyboard. Apps can
have rings of their own, filled from their menu bars.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VORN_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Programs Vorn runs rather than links: opening files and links, the accessibility bus that menu
# commands are read through, and the monospaced face of its text fields. Then the libraries it loads at
# first use rather than links (so dpkg-shlibdeps cannot see them): transfers, update archives, HEIC
# pictures; the second names are their packages since the 64-bit time rename.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, at-spi2-core, fonts-dejavu-core, libcurl4 | libcurl4t64, libarchive13 | libarchive13t64, libheif1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xterm | x-terminal-emulator")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_SOURCE_IGNORE_FILES "/build/;/\\\\.git/")
include(CPack)

# lintian on the package the build makes (the sanitizer build's program too, stripped).
add_test(NAME Install.PackageLintian COMMAND ${CMAKE_SOURCE_DIR}/tests/install/check-package ${CMAKE_BINARY_DIR})
set_tests_properties(Install.PackageLintian PROPERTIES LABELS install)
