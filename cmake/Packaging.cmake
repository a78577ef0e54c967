# Installation and the Debian package: the two programs, the desktop entry, the icon, the
# AppStream data, the manual pages, the copyright file and the changelog.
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
install(FILES ${PROJECT_SOURCE_DIR}/data/example.orvane.RaveloTablet.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(ravelo_maintainer "Orvane <support@orvane.example>")

# Manual pages and the changelog compressed as Debian wants them: gzip -9, no name or time
# stamp, so that the same text always gives the same bytes.
set(ravelo_gzipped)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/packaging)
function(ravelo_gzip source target)
  set(output ${PROJECT_BINARY_DIR}/packaging/${target})
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" gzip ${source} ${output}
    DEPENDS ${source} VERBATIM)
  set(ravelo_gzipped ${ravelo_gzipped} ${output} PARENT_SCOPE)
endfunction()
foreach(page ravelo-tablet ravelo-scoresheet-sim)
  ravelo_gzip(${PROJECT_SOURCE_DIR}/docs/man/${page}.1 ${page}.1.gz)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/${page}.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
# CHANGELOG.md in the form of a Debian changelog, which lintian reads.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ravelo_debian_changelog ${PROJECT_BINARY_DIR}/packaging/changelog)
add_custom_command(OUTPUT ${ravelo_debian_changelog}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.py
          ${PROJECT_SOURCE_DIR}/CHANGELOG.md ravelo-tablet ${ravelo_maintainer}
          ${ravelo_debian_changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.py
  VERBATIM)
ravelo_gzip(${ravelo_debian_changelog} changelog.gz)
add_custom_target(ravelo_packaged_docs ALL DEPENDS ${ravelo_gzipped})
set(ravelo_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/ravelo-tablet)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz ${PROJECT_SOURCE_DIR}/data/copyright
        DESTINATION ${ravelo_doc_dir})

# The package is made from the programs and files above only: cpack builds nothing else
# (scripts/package.sh builds those targets).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ravelo-tablet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orvane")
set(CPACK_PACKAGE_CONTACT ${ravelo_maintainer})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tablet client of the electronic volleyball score sheet")
# The control file's extended description: lines of at most 79 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Ravelo Tablet joins the score-sheet server on the scorer's PC over the LAN."
  "A coach follows the team's counters and asks for time-outs, substitutions,"
  "video challenges, the line-up and the starting six; the second referee and"
  "press operators see both teams on a drawn court with the benches' pending"
  "requests."
  ""
  "Includes ravelo-scoresheet-sim, a substitute score-sheet server for trying"
  "the tablets out.")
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
