# Installing like a desktop program: the binary, a menu entry, the icon in the theme's
# sizes and the README, in the usual prefix layout; `cpack -G DEB` packs the same tree.
include(GNUInstallDirs)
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

install(TARGETS mergefall RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/cmake/mergefall.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${mf_icon_dir} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The README's pictures, where its links expect them.
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/docs/screenshots
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs OPTIONAL)

# Debian 12 runtime packages: what dpkg-shlibdeps finds the binary needs, and the font it
# opens by path. Fixed here so the package needs no dpkg-dev to build.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mergefall)
set(CPACK_PACKAGE_VENDOR "mergefall")
set(CPACK_PACKAGE_CONTACT "mergefall developers <mergefall@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual physics puzzle game: drop and merge numbered balls")
set(CPACK_PACKAGE_DESCRIPTION
    "Drop numbered balls into a trough; two touching balls of the same number merge into the next power of two. Stages chain through stacked troughs, and a second mode plays with dragons.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libbox2d2 (>= 2.4.1), libc6 (>= 2.35), libgcc-s1 (>= 3.0), libsdl2-2.0-0 (>= 2.0.22), libsdl2-image-2.0-0 (>= 2.0.5), libsdl2-ttf-2.0-0 (>= 2.0.15), libstdc++6 (>= 12), fonts-wqy-microhei")
set(CPACK_STRIP_FILES ON)
include(CPack)

# Builds the package into a scratch dir and checks its files and dependencies. Needs
# only dpkg-deb, which every Debian system has; nothing is installed. Players get the
# plain build: a sanitizer build's binary needs the sanitizer runtimes and links the JVM
# for its leak check, so its package is not what this test is about.
if(NOT MF_SANITIZE)
  add_test(NAME Package.Deb COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/package/check_deb.sh
                                     ${CMAKE_CURRENT_BINARY_DIR} ${CMAKE_CPACK_COMMAND})
endif()
