# The room side of the quantity calculation (see README.md): the room calculation
# manager, its run, body records, the room context and the room boundary segments.
target_sources(ZevaQuantitiesDb PRIVATE
  roomcalc/JnDbQntRoomCalculationManager.cpp
  roomcalc/JnDbQntRoomObjectHelpers.cpp
  roomcalc/JnDbQntRoomBodyRecords.cpp
  roomcalc/JnDbQntRoomRun.cpp
  roomcalc/JnDbQntRoomCalculateRooms.cpp
  roomcalc/JnDbQntRoomLaterSteps.cpp
  roomcalc/RoomRunHost.cpp)
# The room context preparation and the boundary segments.
target_sources(ZevaQuantitiesDb PRIVATE
  roomcalc/JnDbQntRoomContext.cpp
  roomcalc/JnDbQntRoomContextRoofs.cpp
  roomcalc/JnDbQntRoomBoundary.cpp
  adapters/ZevaIfStructureComponents.cpp)
target_sources(ZevaQuantitiesDbTests PRIVATE tests/RoomBoundaryTests.cpp tests/RoomContextTests.cpp
               roomcalc/tests/RoomTakeOffHouseTests.cpp)
target_sources(ZevaQuantitiesDbTests PRIVATE
  roomcalc/tests/RoomCalculationManagerTests.cpp
  roomcalc/tests/RoomCalculationRunTests.cpp
  roomcalc/tests/CurtainWallBaselineBodyTests.cpp)
target_sources(ZevaQuantitiesDbTests PRIVATE roomcalc/tests/RoomRunNeighboursTests.cpp)
if(TARGET kvsample)
  target_link_libraries(ZevaQuantitiesDbTests PRIVATE kvsample)
endif()

# The main job's sample command ROOMTAKEOFF: the room take-off of the drawing's rooms.
if(TARGET kvcore)
  kv_add_module(NAME KvDemoRoomTakeOff KIND db SOURCES demo/KvDemoRoomTakeOff.cpp
    LINKS ZevaQuantitiesDb kvcore kvdb kvrx kvbase qelprofile)
endif()
target_sources(ZevaQuantitiesDbTests PRIVATE roomcalc/tests/RoomRunThrowTests.cpp
               roomcalc/tests/RoomTakeOffLoneRoomTests.cpp)
