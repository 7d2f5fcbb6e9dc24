# libqrencode, for the QR code of the phone page's address: its pkg-config file where there
# is one, else its header and library under the search prefixes. Defines QRencode::QRencode.
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(PC_QRENCODE QUIET libqrencode)
endif()
find_path(QRencode_INCLUDE_DIR qrencode.h HINTS ${PC_QRENCODE_INCLUDE_DIRS})
find_library(QRencode_LIBRARY NAMES qrencode libqrencode HINTS ${PC_QRENCODE_LIBRARY_DIRS})
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(QRencode REQUIRED_VARS QRencode_LIBRARY QRencode_INCLUDE_DIR)
if(QRencode_FOUND AND NOT TARGET QRencode::QRencode)
  add_library(QRencode::QRencode UNKNOWN IMPORTED)
  set_target_properties(QRencode::QRencode PROPERTIES
    IMPORTED_LOCATION "${QRencode_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${QRencode_INCLUDE_DIR}")
endif()
mark_as_advanced(QRencode_INCLUDE_DIR QRencode_LIBRARY)
