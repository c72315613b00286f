# The XML files of the area evaluation and of the quantities, and their commands.
include(${CMAKE_CURRENT_LIST_DIR}/quantities_writer.cmake)
list(APPEND AREASUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiQuaXMLOutputAreasConfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiXMLOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiXMLOutputDocument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiXMLOutputCollect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiXMLOutputAreas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiXMLOutputVolumes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiXmlCommands.cpp)
list(APPEND AREASUI_PRIVATE_LINKS ZevaQuantitiesXmlWriter msxml kvcom volumod)
