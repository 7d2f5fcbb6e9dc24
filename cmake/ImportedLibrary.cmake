# What the Find modules of the C libraries share:
#   scoreboard_find_library(NAME PKG module HEADER file NAMES library... [LINKS what...])
# finds the header and the library under the folders of the pkg-config module where there is
# one, else under the search prefixes (a cross prefix included), sets NAME_FOUND and defines
# the imported target NAME::NAME, which links LINKS too. A macro, so that what it sets is the
# Find module's.
macro(scoreboard_find_library name)
  cmake_parse_arguments(_found "" "PKG;HEADER" "NAMES;LINKS" ${ARGN})
  find_package(PkgConfig QUIET)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(PC_${name} QUIET ${_found_PKG})
  endif()
  find_path(${name}_INCLUDE_DIR ${_found_HEADER} HINTS ${PC_${name}_INCLUDE_DIRS})
  find_library(${name}_LIBRARY NAMES ${_found_NAMES} HINTS ${PC_${name}_LIBRARY_DIRS})
  include(FindPackageHandleStandardArgs)
  find_package_handle_standard_args(${name} REQUIRED_VARS ${name}_LIBRARY ${name}_INCLUDE_DIR)
  if(${name}_FOUND AND NOT TARGET ${name}::${name})
    add_library(${name}::${name} UNKNOWN IMPORTED)
    set_target_properties(${name}::${name} PROPERTIES
      IMPORTED_LOCATION "${${name}_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${${name}_INCLUDE_DIR}"
      INTERFACE_LINK_LIBRARIES "${_found_LINKS}")
  endif()
  mark_as_advanced(${name}_INCLUDE_DIR ${name}_LIBRARY)
endmacro()
