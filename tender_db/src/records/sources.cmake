# Tender records: the material key, plies, formula parameters and the catalogue node.
list(APPEND GAEBDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbMatId.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbDataPlies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbDataParameters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbExtCatalogData.cpp)
