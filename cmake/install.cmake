# Installing like a desktop program, as Debian lays out a game: the binary in games/, a
# menu entry, the icon in the theme's sizes, the manual page, the AppStream metainfo, the
# README, copyright and changelog; `cpack -G DEB` packs the same tree.
include(GNUInstallDirs)
set(MF_INSTALL_GAMESDIR games CACHE STRING "Where the game's binary goes, under the prefix")

# The project's own web address and mail: the AppStream id is their reverse.
set(MF_PROJECT_DOMAIN mergefall.org)
set(MF_HOMEPAGE https://${MF_PROJECT_DOMAIN})
set(MF_CONTACT_EMAIL developers@${MF_PROJECT_DOMAIN})
set(MF_APPSTREAM_ID org.mergefall.MergeFall)
set(CPACK_PACKAGE_CONTACT "The mergefall developers <${MF_CONTACT_EMAIL}>")

# CHANGELOG.md is kept by hand, newest release first, each under "## VERSION (DATE)":
# the metainfo's releases come from it, and its newest must be this version.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                       ${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md)
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md mf_releases REGEX "^## ")
set(MF_APPSTREAM_RELEASES "")
set(mf_newest "")
foreach(line IN LISTS mf_releases)
  if(NOT line MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
    message(FATAL_ERROR "CHANGELOG.md: \"${line}\" is not \"## VERSION (YYYY-MM-DD)\"")
  endif()
  if(mf_newest STREQUAL "")
    set(mf_newest ${CMAKE_MATCH_1})
  else()
    string(APPEND MF_APPSTREAM_RELEASES "\n")
  endif()
  string(APPEND MF_APPSTREAM_RELEASES
         "    <release version=\"${CMAKE_MATCH_1}\" date=\"${CMAKE_MATCH_2}\"/>")
endforeach()
if(NOT mf_newest STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md's newest release is \"${mf_newest}\", the project's version "
                      "${PROJECT_VERSION}: add the release's entry at its top")
endif()
set(mf_metainfo ${CMAKE_CURRENT_BINARY_DIR}/${MF_APPSTREAM_ID}.metainfo.xml)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/cmake/mergefall.metainfo.xml.in ${mf_metainfo} @ONLY)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/cmake/copyright
               ${CMAKE_CURRENT_BINARY_DIR}/doc/copyright @ONLY)

# Debian keeps manual pages and changelogs compressed (-n: no name or time inside, so the
# bytes are the same at every build).
set(mf_man ${CMAKE_CURRENT_BINARY_DIR}/doc/mergefall.6.gz)
set(mf_changelog ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.gz)
# The changelog in Debian's own form, which is what lintian reads.
add_custom_command(
  OUTPUT ${mf_man} ${mf_changelog}
  COMMAND gzip -9nc ${CMAKE_CURRENT_SOURCE_DIR}/docs/mergefall.6 > ${mf_man}
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian-changelog.sh
          ${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md "${CPACK_PACKAGE_CONTACT}"
          > ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog
  COMMAND gzip -9nf ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/docs/mergefall.6 ${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md
          ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian-changelog.sh
  COMMENT "Compressing the manual page and the changelog" VERBATIM)
add_custom_target(mf_docs ALL DEPENDS ${mf_man} ${mf_changelog})
# Installing and packing copy what the build made instead of building everything first:
# the package check runs beside the other tests, which must not be relinked under them.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# The icons are painted by the game itself, so the menu shows the window's picture.
set(MF_ICON_SIZES 16 24 32 48 64 128 256 512)
set(mf_icon_dir ${CMAKE_CURRENT_BINARY_DIR}/icons/hicolor)
set(mf_icon_files)
set(mf_icon_commands)
foreach(size ${MF_ICON_SIZES})
  set(f ${mf_icon_dir}/${size}x${size}/apps/mergefall.png)
  list(APPEND mf_icon_files ${f})
  list(APPEND mf_icon_commands
       COMMAND ${CMAKE_COMMAND} -E make_directory ${mf_icon_dir}/${size}x${size}/apps
       COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
               $<TARGET_FILE:mergefall> --write-icon ${size} ${f})
endforeach()
add_custom_command(OUTPUT ${mf_icon_files} ${mf_icon_commands} DEPENDS mergefall
                   COMMENT "Painting the desktop icons" VERBATIM)
add_custom_target(mf_icons ALL DEPENDS ${mf_icon_files})

install(TARGETS mergefall RUNTIME DESTINATION ${MF_INSTALL_GAMESDIR})
# Stripped as Debian strips: also the compiler's notes, which nothing at run time reads.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${MF_INSTALL_GAMESDIR}/mergefall\")
  endif()
")
# The menu entry names the binary by its installed path: games/ is not on every PATH
# (root's, a session started without a login shell's).
install(CODE "
  file(READ \"${CMAKE_CURRENT_SOURCE_DIR}/cmake/mergefall.desktop\" entry)
  string(REPLACE \"Exec=mergefall\" \"Exec=\${CMAKE_INSTALL_PREFIX}/${MF_INSTALL_GAMESDIR}/mergefall\"
         entry \"\${entry}\")
  file(WRITE \"${CMAKE_CURRENT_BINARY_DIR}/desktop-entry/mergefall.desktop\" \"\${entry}\")
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\"
       TYPE FILE FILES \"${CMAKE_CURRENT_BINARY_DIR}/desktop-entry/mergefall.desktop\")
")
install(FILES ${mf_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${mf_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/doc/copyright ${mf_changelog}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${mf_icon_dir} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The README's pictures, where its links expect them.
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/docs/screenshots
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs OPTIONAL)

# Debian 12 runtime packages: dpkg-shlibdeps reads what the binary's symbols need
# (SDL_GetWindowSizeInPixels: SDL 2.26.0, TTF_SetFontSize: SDL_ttf 2.0.18); the font is
# opened by path, so it is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mergefall)
set(CPACK_PACKAGE_VENDOR "The mergefall developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual physics puzzle game of dropping and merging balls")
set(CPACK_PACKAGE_DESCRIPTION
    "Drop numbered balls into a trough: two touching balls of the same number merge
into one of the next power of two. Make the stage's mission ball and the trough
opens, the balls fall into the next trough below and a bigger mission waits.
A colour ball and a bomb help, and a second mode plays with dragons.

Played with the mouse or a touch screen, in English or Chinese. The desktop
game shows no ads and keeps what it counts of play on the machine.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${MF_HOMEPAGE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei")
set(CPACK_STRIP_FILES ON)
include(CPack)

# Builds the package into a scratch dir and checks it as Debian does (lintian,
# desktop-file-validate, appstreamcli: tools/setup.sh --dev installs them), its files and
# its dependencies; nothing is installed. Players get the plain build: a sanitizer build's binary needs the sanitizer runtimes and links the JVM
# for its leak check, so its package is not what this test is about.
if(NOT MF_SANITIZE AND MF_TESTS)
  # Built with Debian's flags, lintian's hardening notes count too.
  set(mf_hardened "")
  if(MF_DEBIAN_FLAGS)
    set(mf_hardened --hardened)
  endif()
  add_test(NAME Package.Deb COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/package/check_deb.sh
                                     ${CMAKE_CURRENT_BINARY_DIR} ${CMAKE_CPACK_COMMAND}
                                     ${mf_hardened})
endif()
