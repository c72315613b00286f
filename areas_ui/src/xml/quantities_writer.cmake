# The quantities XML writer: one source, built into the areas plug-in and into the
# quantities plug-in. Each plug-in adds its own JnUiQuaXMLOutput::config()
# definition; the writer links msxml (the platform XML DOM) and kvcom.
set(ZEVA_QUANTITIES_XML_WRITER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/XmlDomWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiQuaXMLOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiQuaXMLOutputParts.cpp)
set(ZEVA_QUANTITIES_XML_WRITER_DIR ${CMAKE_CURRENT_LIST_DIR})
