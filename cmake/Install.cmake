# The installed layout, by the GNU and Debian rules: the executable in games/, its assets in
# share/games/wraithmoor/, the desktop entry, icons, AppStream metadata and man page where the
# desktop looks for them, the copyright and docs in share/doc/wraithmoor/. The executable finds
# its assets relative to itself, so the same tree runs under /usr and unpacked anywhere.
include(GNUInstallDirs)
set(WM_INSTALL_GAMESDIR games CACHE STRING "Where the executable goes (relative to the prefix)")
set(WM_INSTALL_GAMEDATADIR ${CMAKE_INSTALL_DATADIR}/games/wraithmoor CACHE STRING
    "Where the assets go (relative to the prefix)")
set(WM_APP_ID org.wraithmoor.Wraithmoor)  # names the desktop entry, the icon and the metadata
set(WM_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

foreach(dir WM_INSTALL_GAMESDIR WM_INSTALL_GAMEDATADIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the prefix (the game finds its assets from where it is)")
  endif()
endforeach()
file(RELATIVE_PATH wm_assets_from_exe /${WM_INSTALL_GAMESDIR} /${WM_INSTALL_GAMEDATADIR})
target_compile_definitions(wraithmoor PRIVATE WM_INSTALLED_ASSETS="${wm_assets_from_exe}")

# The metadata's newest release is the project's version (it keeps the release history by hand).
file(READ ${WM_PACKAGING_DIR}/${WM_APP_ID}.metainfo.xml wm_metainfo)
if(NOT wm_metainfo MATCHES "<release version=\"([^\"]*)\"" OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/${WM_APP_ID}.metainfo.xml: its first <release> is '${CMAKE_MATCH_1}', "
          "the project's version ${PROJECT_VERSION}: add a release entry for it")
endif()

if(WM_PACKAGE)
  target_link_options(wraithmoor PRIVATE -Wl,-z,relro,-z,now)  # Debian's full hardening
endif()
install(TARGETS wraithmoor RUNTIME DESTINATION ${WM_INSTALL_GAMESDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${WM_INSTALL_GAMEDATADIR})
install(FILES ${WM_PACKAGING_DIR}/${WM_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${WM_PACKAGING_DIR}/${WM_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256)
  install(FILES ${WM_PACKAGING_DIR}/icons/${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${WM_APP_ID}.png)
endforeach()

# Docs: Debian's copyright file, the changelog (a native package's, gzipped as policy asks) and the README.
configure_file(${WM_PACKAGING_DIR}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog VERBATIM)
install(FILES ${WM_PACKAGING_DIR}/copyright ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(wm_docs ${CMAKE_BINARY_DIR}/packaging/changelog.gz)

# The man page is written from --help and --version by help2man (scripts/setup_packaging.sh), plus
# the sections --help has no place for (packaging/wraithmoor.h2m). A package needs it; a plain
# install from a development build goes without when help2man is missing; a fuzz build has none.
find_program(WM_HELP2MAN help2man)
if(WM_HELP2MAN AND NOT WM_FUZZ)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/wraithmoor.6.gz
    COMMAND ${WM_HELP2MAN} --no-info --section=6 --name=${CMAKE_PROJECT_DESCRIPTION}
            --include=${WM_PACKAGING_DIR}/wraithmoor.h2m
            --output=${CMAKE_BINARY_DIR}/packaging/wraithmoor.6 $<TARGET_FILE:wraithmoor>
    COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/packaging/wraithmoor.6
    DEPENDS wraithmoor ${WM_PACKAGING_DIR}/wraithmoor.h2m VERBATIM)
  list(APPEND wm_docs ${CMAKE_BINARY_DIR}/packaging/wraithmoor.6.gz)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/wraithmoor.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
elseif(WM_PACKAGE)
  message(FATAL_ERROR "help2man is missing (it writes the man page): run scripts/setup_packaging.sh")
endif()
add_custom_target(wraithmoor_docs ALL DEPENDS ${wm_docs})

# cpack (from the build folder) makes the .deb and the .tar.gz.
set(CPACK_PACKAGE_NAME wraithmoor)
set(CPACK_PACKAGE_VENDOR "The Wraithmoor developers")
set(CPACK_PACKAGE_CONTACT "The Wraithmoor developers <developers@wraithmoor.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_DESCRIPTION}")
# Debian's extended description (cpack puts the summary above it): lines under 80 characters.
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "At night you walk from a wrecked car to your mother's old house with your"
  "daughter, lose her in the corridor and search the house for her while"
  "something that used to be your mother roams its rooms."
  "."
  "Pick up tools and toys, open doors with named keys, solve the house's"
  "puzzles and hide in beds when you hear her coming. Five modes, from"
  "Practice to Extreme, each with its own local leaderboard; a run saves and"
  "continues.")
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_THREADS 0)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts are read from their Debian paths at run time, so no linker sees them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/CPackPerGenerator.cmake)
include(CPack)
