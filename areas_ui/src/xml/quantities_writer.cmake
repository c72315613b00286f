# The quantities XML writer: one source, built into the areas plug-in and into the
# quantities plug-in. Each plug-in adds its own JnUiQuaXMLOutput::config()
# definition; the writer links msxml (the platform XML DOM) and kvcom.
set(ZEVA_QUANTITIES_XML_WRITER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/XmlDomWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiQuaXMLOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiQuaXMLOutputParts.cpp)
set(ZEVA_QUANTITIES_XML_WRITER_DIR ${CMAKE_CURRENT_LIST_DIR})
# What a plug-in other than the areas plug-in adds to its private include path:
# the writer's own folder and the folder of its public header.
get_filename_component(_zeva_qxw_include ${CMAKE_CURRENT_LIST_DIR}/../../include ABSOLUTE)
set(ZEVA_QUANTITIES_XML_WRITER_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR} ${_zeva_qxw_include})
unset(_zeva_qxw_include)
set(ZEVA_QUANTITIES_XML_WRITER_LINKS msxml kvcom)
