# Catalogue trees: editing, filing, the helpers and the catalogue types and names.
list(APPEND GAEBDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbExtCatalogDataGroup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbExtCatalogDataGroupFiling.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbExtCatalogsManager.cpp)
