# The quantities XML writer, shared with the areas plug-in, in this plug-in's
# configuration (its own messages and story labels).
include(${CMAKE_CURRENT_SOURCE_DIR}/../areas_ui/src/xml/quantities_writer.cmake)
list(APPEND QUANTITIESUI_SOURCES
  ${ZEVA_QUANTITIES_XML_WRITER_SOURCES}
  ${CMAKE_CURRENT_LIST_DIR}/JnUiQuaXMLOutputQuantitiesConfig.cpp)
list(APPEND QUANTITIESUI_PRIVATE_LINKS ${ZEVA_QUANTITIES_XML_WRITER_LINKS})
list(APPEND QUANTITIESUI_PRIVATE_INCLUDES ${ZEVA_QUANTITIES_XML_WRITER_INCLUDE_DIRS})
# The writer's file-private helpers keep their own translation units here, apart
# from this plug-in's sources with the same names.
set_source_files_properties(${ZEVA_QUANTITIES_XML_WRITER_SOURCES} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
