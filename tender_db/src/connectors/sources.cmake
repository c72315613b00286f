# Connectors to the outside catalogues.
list(APPEND GAEBDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbExtCatalogHBO.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbExtCatalogDBD.cpp)
