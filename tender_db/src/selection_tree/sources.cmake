# The selection tree of the building-part mode: its items and their status protocol.
list(APPEND GAEBDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbSelectionDataCriteria.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbSelectionDataStyles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbSelectionDataAssign.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbSelectionDataCollect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbSelectionDataBuild.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbSelectionDataBuildStyles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbSelectionDataApply.cpp)
