# Take-off ranges and selections: the column table, stored ranges and selections
# with their filing and field access, their moves to and from data records, and the
# selection of a drawing's objects by criteria.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbRangeManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbBuildPartsRange.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbRoomRange.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbRangeConversion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbSelection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbTakeOffData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbSelectionManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbSelectionPersistence.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbSelectionCriteria.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbSelectionProperties.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SelectionKinds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbTakeOffManagers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaQntTakeOffAccess.cpp)
