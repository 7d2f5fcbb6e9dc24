# The layers of src/: each library of ours, its folder, and everything it may link: our
# libraries and the targets or system libraries of the others. docs/architecture.md draws
# them; cmake/architecture.cmake fails the configuration on a link that a row does not name,
# and cmake/architecture_includes.cmake fails the unit tier on an include that a row does not
# name. A library that links another only for its own sources links it PRIVATE; one whose
# headers include the other's (or Qt's headers that only the other brings) links it PUBLIC.
#
# Also read by `cmake -P`, where no target and no platform is known: only the names of our
# libraries and their folders count there.

set(SCOREBOARD_LAYERS)

# scoreboard_layer(<library> <folder under src/> [KNOWS <name>...] [ON_WINDOWS <name>...])
function(scoreboard_layer name folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "KNOWS;ON_WINDOWS")
  set(knows ${arg_KNOWS})
  if(WIN32)
    list(APPEND knows ${arg_ON_WINDOWS})
  endif()
  set(SCOREBOARD_LAYERS ${SCOREBOARD_LAYERS} ${name} PARENT_SCOPE)
  set(SCOREBOARD_LAYER_FOLDER_${name} ${folder} PARENT_SCOPE)
  set(SCOREBOARD_LAYER_KNOWS_${name} ${knows} PARENT_SCOPE)
endfunction()

scoreboard_layer(core src/core
  KNOWS Qt6::Core
  ON_WINDOWS shell32 ole32 uuid)                    # the desktop folder
scoreboard_layer(media src/media
  KNOWS core Qt6::Gui JPEG::JPEG PNG::PNG ZLIB::ZLIB PkgConfig::SDL2 ${CMAKE_DL_LIBS})
scoreboard_layer(widgets src/widgets
  KNOWS core media Qt6::Widgets)
scoreboard_layer(remote src/remote
  KNOWS core Beast::Beast QRencode::QRencode
  ON_WINDOWS iphlpapi ws2_32)                       # the network API
scoreboard_layer(board src/board
  KNOWS core media widgets remote)
scoreboard_layer(dialog src/dialog
  KNOWS core media widgets)
scoreboard_layer(entry src/app
  KNOWS board dialog widgets media)

# Sets `out` to the libraries of ours whose headers `file` includes.
function(scoreboard_included_libraries file out)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
  set(found)
  foreach(line IN LISTS includes)
    string(REGEX MATCH "\"([a-z]+)/" _ "${line}")
    foreach(name IN LISTS SCOREBOARD_LAYERS)
      if(SCOREBOARD_LAYER_FOLDER_${name} STREQUAL "src/${CMAKE_MATCH_1}")
        list(APPEND found ${name})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()
