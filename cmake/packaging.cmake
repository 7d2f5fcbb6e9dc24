# The program as one portable folder: `cmake --install build --prefix FOLDER` lays it out and
# `cpack -G TGZ` (run in the build folder) packs the same folder as an archive.
#
#   scoreboard               the program, which keeps its files beside itself,
#   opt/ pic/ yx/            so the folder must stay writable by the operator
#   scoreboard.png           the 128 x 128 program icon
#   install-desktop-entry    writes the desktop entries for the folder's current place:
#                            scoreboard.desktop beside the program, a menu entry, and with
#                            --desktop an icon on the desktop (entries need absolute paths)
#   README.txt
# `cmake --install` writes scoreboard.desktop for the prefix it installs to; an archive cannot
# know where it will be unpacked, so there the operator runs install-desktop-entry once.
include_guard(GLOBAL)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS scoreboard RUNTIME DESTINATION .)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/opt ${CMAKE_SOURCE_DIR}/resources/pic
                  ${CMAKE_SOURCE_DIR}/resources/yx
        DESTINATION .
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${CMAKE_SOURCE_DIR}/resources/builtin/icon.png DESTINATION . RENAME scoreboard.png)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/README.txt DESTINATION .)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/packaging/install-desktop-entry DESTINATION .)
# The folder's own entry, only where the folder really stays: not in a DESTDIR staging
# install nor in CPack's.
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "" AND NOT CMAKE_INSTALL_PREFIX MATCHES "/_CPack_Packages/")
    execute_process(COMMAND bash "${CMAKE_INSTALL_PREFIX}/install-desktop-entry" --folder-only
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
]])

set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_NAME scoreboard)
set(CPACK_PACKAGE_VENDOR "scoreboard")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Full-screen scoreboard for quizzes and contests")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME "scoreboard-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
