# CivetWeb, the phone page's HTTP and WebSocket server. Defines CivetWeb::CivetWeb.
include(${CMAKE_CURRENT_LIST_DIR}/ImportedLibrary.cmake)
if(WIN32)
  set(civetweb_links ws2_32)
else()
  find_package(Threads REQUIRED)
  set(civetweb_links Threads::Threads ${CMAKE_DL_LIBS})
endif()
scoreboard_find_library(CivetWeb PKG civetweb HEADER civetweb.h NAMES civetweb libcivetweb LINKS ${civetweb_links})
