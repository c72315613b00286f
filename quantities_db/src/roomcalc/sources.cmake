# The room side of the quantity calculation (see README.md): the room calculation
# manager, its run, body records, the room context and the room boundary segments.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoomCalculationManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoomObjectHelpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoomBodyRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoomRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoomCalculateRooms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoomLaterSteps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoomReconcile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomRunHost.cpp)
# The room context preparation and the boundary segments.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoomContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoomContextRoofs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoomBoundary.cpp)
