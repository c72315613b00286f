# Material styles and selections, their dictionaries, the settings object, the
# reactor and the managers the catalogue code calls.
list(APPEND GAEBDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZevaGaebExportRx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbVarsGaebExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbExtMaterialStyle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbExtMatSelection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbExtMaterialStyleManager.cpp)
# The outside-materials catalogue and its material styles.
list(APPEND GAEBDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbExtMaterialStyleManagerCatalog.cpp)
