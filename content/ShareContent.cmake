# cmake -D FROM=<build tree> -D GAME_DIR=<program folder> -D GEN_DIR=<content-gen>
#       -D GENERATORS=<name;...> -P ShareContent.cmake
# Links another build tree's generated content into this one (RH_CONTENT_FROM):
# each generator's folder, and every file its packing put into its program
# folder (.content-manifest). Runs again only once the other tree repacked.
cmake_minimum_required(VERSION 3.25)
set(from_game ${FROM}/game)
set(manifest .content-manifest)
set(stamp ${GEN_DIR}/shared.stamp)
if(NOT EXISTS ${from_game}/${manifest})
  message(FATAL_ERROR "${FROM} has no packed content (${from_game}/${manifest})")
endif()
if(EXISTS ${stamp} AND EXISTS ${GAME_DIR}/${manifest} AND NOT ${FROM}/content-gen/pack.stamp IS_NEWER_THAN ${stamp})
  return()
endif()

file(MAKE_DIRECTORY ${GEN_DIR})
foreach(name ${GENERATORS})
  set(link ${GEN_DIR}/${name})
  # A folder this tree generated itself goes; a link is replaced, never followed.
  if(IS_SYMLINK ${link})
    file(REMOVE ${link})
  elseif(IS_DIRECTORY ${link})
    file(REMOVE_RECURSE ${link})
  endif()
  file(CREATE_LINK ${FROM}/content-gen/${name} ${link} SYMBOLIC)
endforeach()

file(STRINGS ${from_game}/${manifest} entries)
# What this folder held from an earlier packing or linking and the other tree no longer has.
if(EXISTS ${GAME_DIR}/${manifest})
  file(STRINGS ${GAME_DIR}/${manifest} old)
  foreach(entry ${old})
    if(NOT entry IN_LIST entries)
      file(REMOVE ${GAME_DIR}/${entry})
    endif()
  endforeach()
endif()
foreach(entry ${entries})
  get_filename_component(dir ${GAME_DIR}/${entry} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(CREATE_LINK ${from_game}/${entry} ${GAME_DIR}/${entry} COPY_ON_ERROR)
endforeach()
# A copy: the other tree's next packing rewrites its own.
file(COPY_FILE ${from_game}/${manifest} ${GAME_DIR}/${manifest})
file(TOUCH ${stamp})
