# The room-material model of the room mode: its items and their status protocol.
list(APPEND GAEBDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbDataRMM.cpp)
