# libqrencode, for the QR code of the phone page's address. Defines QRencode::QRencode.
include(${CMAKE_CURRENT_LIST_DIR}/ImportedLibrary.cmake)
scoreboard_find_library(QRencode PKG libqrencode HEADER qrencode.h NAMES qrencode libqrencode)
