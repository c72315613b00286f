# Volume rooms: records, manager, member solids, projections, evaluation lists and
# the volume-room display manager and representations.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbVolumeRoomRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbVolumeRoomManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbVolumeRoomCreate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbVolumeRoomSolids.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbVolumeRoomProjection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbVolumeRoomEvaluation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbVolumeRoomDisplayManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbDispRepVolumeRoom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzDbDispPropsVolumeRoomOther.cpp)
