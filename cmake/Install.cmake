# Where an installed Vorn puts its files (`cmake --install`, FHS): the program, its desktop entry,
# icons, AppStream metainfo, man page, release notes, the udev rule for mice, and the build stamp
# that tells the program how it was installed (share/vorn/build.json, read by DuziBundleInfo).
include(GNUInstallDirs)

set(VORN_HOMEPAGE "https://vorn.org" CACHE STRING "The project's web address, shown by software centres")
set(VORN_SCREENSHOT_ADDRESS "https://vorn.org/screenshots/" CACHE STRING
    "Where the published screenshots of the metainfo live (ends with /); scripts/release fills it")
set(VORN_INSTALL_KIND "package" CACHE STRING
    "How an installed tree is updated: package (by the package manager) or folder (by Vorn itself)")
set_property(CACHE VORN_INSTALL_KIND PROPERTY STRINGS package folder)
set(VORN_DESKTOP_EXEC "vorn" CACHE STRING "The desktop entry's Exec line")

# The two platform files that name the application id to the desktop (the notifications' desktop
# entry, the autostart entry's file name); set on the files alone so their library's other batches
# keep their compiled objects.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/linux/DbusNotificationCentre.cpp
                            ${CMAKE_SOURCE_DIR}/src/platform/linux/XdgAutostartLoginItem.cpp
                            TARGET_DIRECTORY vorn_platform_linux PROPERTIES COMPILE_DEFINITIONS VORN_APP_ID="${VORN_APP_ID}")

set(_vorn_data ${CMAKE_SOURCE_DIR}/data)
set(_vorn_made ${CMAKE_BINARY_DIR}/installed-data)
set(VORN_VERSION ${PROJECT_VERSION})

install(TARGETS vorn RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The desktop entry, named by the application id.
configure_file(${_vorn_data}/vorn.desktop.in ${_vorn_made}/${VORN_APP_ID}.desktop @ONLY)
install(FILES ${_vorn_made}/${VORN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The mark as an application icon: scalable, the usual bitmap sizes, and the symbolic one for panels.
install(FILES ${_vorn_data}/icons/org.vorn.Vorn.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${VORN_APP_ID}.svg)
install(FILES ${_vorn_data}/icons/org.vorn.Vorn-symbolic.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/symbolic/apps
        RENAME ${VORN_APP_ID}-symbolic.svg)
set(VORN_ICON_SIZES 16 24 32 48 64 128 256 512)
foreach(size IN LISTS VORN_ICON_SIZES)
  install(FILES ${_vorn_data}/icons/hicolor/${size}x${size}/org.vorn.Vorn.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${VORN_APP_ID}.png)
endforeach()

# Release notes: every data/release-notes/<version>.md ships; releases.txt dates them for the metainfo.
file(GLOB VORN_RELEASE_NOTES CONFIGURE_DEPENDS ${_vorn_data}/release-notes/*.md)
install(FILES ${VORN_RELEASE_NOTES} DESTINATION ${CMAKE_INSTALL_DATADIR}/vorn/ReleaseNotes)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_vorn_data}/release-notes/releases.txt)
file(STRINGS ${_vorn_data}/release-notes/releases.txt _vorn_releases REGEX "^[0-9]")
set(VORN_METAINFO_RELEASES "")
foreach(line IN LISTS _vorn_releases)
  string(REGEX MATCH "^([0-9.]+)[ \t]+([0-9-]+)" _ "${line}")
  string(APPEND VORN_METAINFO_RELEASES "    <release version=\"${CMAKE_MATCH_1}\" date=\"${CMAKE_MATCH_2}\"/>\n")
endforeach()
string(REGEX REPLACE "\n$" "" VORN_METAINFO_RELEASES "${VORN_METAINFO_RELEASES}")
configure_file(${_vorn_data}/vorn.metainfo.xml.in ${_vorn_made}/${VORN_APP_ID}.metainfo.xml @ONLY)
install(FILES ${_vorn_made}/${VORN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The man page, compressed as Debian keeps them.
configure_file(${_vorn_data}/vorn.1 ${_vorn_made}/vorn.1 @ONLY)
find_program(VORN_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${_vorn_made}/vorn.1.gz
                   COMMAND ${VORN_GZIP} -9 -n -c ${_vorn_made}/vorn.1 > ${_vorn_made}/vorn.1.gz
                   DEPENDS ${_vorn_made}/vorn.1 VERBATIM)
add_custom_target(vorn_man_page ALL DEPENDS ${_vorn_made}/vorn.1.gz)
install(FILES ${_vorn_made}/vorn.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Read access to the HID nodes of supported mice for the person at the seat.
install(FILES ${_vorn_data}/udev/70-vorn.rules DESTINATION lib/udev/rules.d)

# The build stamp: version, build and identity of this tree, and who updates it.
configure_file(${_vorn_data}/build.json.in ${_vorn_made}/build.json @ONLY)
install(FILES ${_vorn_made}/build.json DESTINATION ${CMAKE_INSTALL_DATADIR}/vorn)

# Checks of the installed tree, its desktop entry, metainfo and command line (tests/install).
add_test(NAME Install.InstalledTree COMMAND ${CMAKE_SOURCE_DIR}/tests/install/check-installed-tree ${CMAKE_BINARY_DIR} ${VORN_APP_ID})
add_test(NAME Install.CommandLine COMMAND ${CMAKE_SOURCE_DIR}/tests/install/check-command-line $<TARGET_FILE:vorn>)
# The release output run for real: scripts/release packs this build as two versions, the older runs
# from a folder install on the test desktop, finds the newer on 127.0.0.1, refuses a tampered and an
# older archive and updates itself through the About page's buttons. Its own desktop, port and
# folders, and waits of minutes for each step, so it runs beside other end-to-end cases; over a minute
# and a half long, it starts among the first (COST).
add_test(NAME Install.UpdateEndToEnd COMMAND ${CMAKE_SOURCE_DIR}/tests/install/update-end-to-end ${CMAKE_BINARY_DIR})
set_tests_properties(Install.InstalledTree Install.CommandLine PROPERTIES LABELS install)
set_tests_properties(Install.UpdateEndToEnd PROPERTIES LABELS "install;e2e" TIMEOUT 600 PROCESSORS 2 COST 95)
