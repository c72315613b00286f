# The XML files of the area evaluation and of the quantities, and their commands.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
list(APPEND AREASUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZevaXmlDocument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiXMLOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiQuaXMLOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiXmlCommands.cpp)
list(APPEND AREASUI_PRIVATE_LINKS PkgConfig::LIBXML2)
