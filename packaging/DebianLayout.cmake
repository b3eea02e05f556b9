# Run by CPack on its staging folder before the Debian package is made: the
# game's executable goes to /usr/games, as Debian's policy has it for games
# (the content stays in /usr/share/rackhall4, found from either folder).
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${usr}/bin/rackhall4")
  message(FATAL_ERROR "no ${usr}/bin/rackhall4 to move to games/")
endif()
file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${usr}/bin/rackhall4" "${usr}/games/rackhall4")
file(REMOVE_RECURSE "${usr}/bin")
