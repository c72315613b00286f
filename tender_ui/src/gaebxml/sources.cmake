# The GAEB DA XML writer: the document frame, categories and items over the shared bill
# walk, written through the platform's XML document object.
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebXMLOutput.cpp)
list(APPEND GAEBUI_PRIVATE_LINKS msxml kvcom)
