# The database reactor: material plies following the styles of walls, slabs and roof slabs.
list(APPEND GAEBDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbGaeReactor.cpp)
