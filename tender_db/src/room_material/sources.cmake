# The room-material model of the room mode: its items and their status protocol.
list(APPEND GAEBDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbDataRMM.cpp)
list(APPEND GAEBDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbDataRMMBuild.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbDataRMMApply.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbDataRMMEdit.cpp)
