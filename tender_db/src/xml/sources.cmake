# Catalogue replies: loading XML documents, the walk over their nodes and the readers
# of the DBD and Heinze BauOffice replies.
list(APPEND GAEBDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbXMLParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbXMLParserDBD.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbXMLParserHBO.cpp)
