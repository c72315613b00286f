# The quantities XML writer, shared with the areas plug-in (ZevaQuantitiesXmlWriter),
# in this plug-in's configuration (its own messages and story labels).
include(${CMAKE_CURRENT_SOURCE_DIR}/../areas_ui/src/xml/quantities_writer.cmake)
list(APPEND QUANTITIESUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/JnUiQuaXMLOutputQuantitiesConfig.cpp)
list(APPEND QUANTITIESUI_PRIVATE_LINKS ZevaQuantitiesXmlWriter)
