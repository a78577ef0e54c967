# Installation and the Debian package: the two programs, the desktop entry and the icon.
#   cmake --install <build> --prefix <dir>
#   cpack --config <build>/CPackConfig.cmake      (ravelo-tablet_<version>_amd64.deb)
include(GNUInstallDirs)

# The release shown by the program and the package's version must be the same.
file(STRINGS ${PROJECT_SOURCE_DIR}/src/model/MatchState.h ravelo_app_version
     REGEX "AppVersion = \"[0-9.]+\"")
if(NOT ravelo_app_version MATCHES "\"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "AppVersion in src/model/MatchState.h differs from the project version "
                      "${PROJECT_VERSION}")
endif()

install(TARGETS ravelo-tablet ravelo-scoresheet-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/ravelo-tablet.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/ravelo-tablet.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ravelo-tablet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orvane")
set(CPACK_PACKAGE_CONTACT "Orvane <support@orvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tablet client of the electronic volleyball score sheet")
set(CPACK_PACKAGE_DESCRIPTION
    "Ravelo Tablet joins the score-sheet server on the scorer's PC over the LAN. A coach follows\
 the team's counters and asks for time-outs, substitutions, video challenges, the line-up and\
 the starting six; the second referee and press operators see both teams on a drawn court\
 with the benches' pending requests. Includes ravelo-scoresheet-sim, a substitute score-sheet\
 server for trying the tablets out.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so the library scan cannot see it: the font of the Chinese glyphs. The
# X11 platform plugin comes with the Qt GUI library the scan finds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "at-spi2-core")
include(CPack)
