# Room groups and floor areas after DIN 277: entities, access, filing, totals,
# queries, updates, managers and the group hatching; the relation-graph messages
# they hear their members by; the grouping manager; and the area and volume
# evaluation lists with their candidates.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbRoomGroup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbRoomGroupAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbRoomGroupFiling.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbRoomGroupTotals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbRoomGroupQuery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbAreaRoomGroupManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbAreaRoomGroupHatching.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbFloorArea.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbFloorAreaAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbFloorAreaCalc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbFloorAreaUpdate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbAreaFloorDataInit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbAreaFloorManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbAreaRecordsAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaQntAreaMessages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbAreasGroupingManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AreaEvalData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AreaEvaluation.cpp)
