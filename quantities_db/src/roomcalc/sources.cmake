# The room side of the quantity calculation (see README.md): the room calculation
# manager, its run, body records, the room context and the room boundary segments.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoomCalculationManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoomObjectHelpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoomBodyRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoomRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoomCalculateRooms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoomReconcile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomRunHost.cpp)
# The room context preparation and the boundary segments.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoomContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoomContextRoofs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoomBoundary.cpp)
# The room take-off: bounding objects, wall surfaces, sub-areas, records, names,
# stored room calculations and room groups.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoomWalls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoomSlabs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoomRoofs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoomSubAreas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoomAssemblies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoomRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoomStored.cpp)
