# CivetWeb, the phone page's HTTP and WebSocket server: its pkg-config file where there is
# one, else its header and library under the search prefixes (a cross prefix included).
# Defines CivetWeb::CivetWeb.
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(PC_CIVETWEB QUIET civetweb)
endif()
find_path(CivetWeb_INCLUDE_DIR civetweb.h HINTS ${PC_CIVETWEB_INCLUDE_DIRS})
find_library(CivetWeb_LIBRARY NAMES civetweb libcivetweb HINTS ${PC_CIVETWEB_LIBRARY_DIRS})
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(CivetWeb REQUIRED_VARS CivetWeb_LIBRARY CivetWeb_INCLUDE_DIR)
if(CivetWeb_FOUND AND NOT TARGET CivetWeb::CivetWeb)
  add_library(CivetWeb::CivetWeb UNKNOWN IMPORTED)
  set_target_properties(CivetWeb::CivetWeb PROPERTIES
    IMPORTED_LOCATION "${CivetWeb_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${CivetWeb_INCLUDE_DIR}")
  if(WIN32)
    set_property(TARGET CivetWeb::CivetWeb APPEND PROPERTY INTERFACE_LINK_LIBRARIES ws2_32)
  else()
    find_package(Threads REQUIRED)
    set_property(TARGET CivetWeb::CivetWeb APPEND PROPERTY INTERFACE_LINK_LIBRARIES Threads::Threads ${CMAKE_DL_LIBS})
  endif()
endif()
mark_as_advanced(CivetWeb_INCLUDE_DIR CivetWeb_LIBRARY)
