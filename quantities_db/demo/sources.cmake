# The main job's sample modules of the areas and quantities module (included from the
# module's CMakeLists.txt after the module itself).
if(TARGET kvcore)
  # QNTSETTINGS and the room contours, property sets, area rooms, calculations,
  # take-off, room groups and volume rooms of the main job.
  kv_add_module(NAME KvDemoQuantities KIND db SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/KvDemoQuantities.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KvDemoRoomContour.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KvDemoPropSets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KvDemoRoomContour2d.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KvDemoAreaRooms.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KvDemoQntCalculation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KvDemoTakeOff.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KvDemoRoomGroups.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KvDemoVolumeRooms.cpp
    LINKS ZevaQuantitiesDb kvcore kvdb kvrx kvbase
    PRIVATE_LINKS qelprofile qelarch)

  # PARTRECORDS: the quantity records of the sample house's building parts, one printer
  # file per kind; the take-off's rows of fillings and assemblies (FILLINGROWS); and
  # QNTOUTPUT, beside PARTRECORDS whose records it writes.
  kv_add_module(NAME KvDemoPartRecords KIND db SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/KvDemoPartRecords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KvDemoSlabRecords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KvDemoWallRecords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KvDemoPartTakeOff.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KvDemoPartPriorities.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KvDemoFillingRows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KvDemoRoofRecords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KvDemoFillingRecords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KvDemoMemberRecords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KvDemoAssemblyRecords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KvDemoMassRecords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KvDemoQntOutput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KvDemoQntOutputTrees.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KvDemo2dElements.cpp
    LINKS ZevaQuantitiesDb qelarch kvcore kvdb kvrx kvbase)

  # ROOMSTAMPS: the plan drawing of area rooms.
  kv_add_module(NAME KvDemoRoomPlan KIND db SOURCES ${CMAKE_CURRENT_LIST_DIR}/KvDemoRoomPlan.cpp
    LINKS ZevaQuantitiesDb kvcore qeldisplay qelbase kvdb kvrx kvbase)

  # ROOMTAKEOFF: the room take-off of the drawing's rooms; ROOMSURFACES and ROOMCALCRUN: the
  # measured room surfaces and the stored room calculation "EG" run again.
  kv_add_module(NAME KvDemoRoomTakeOff KIND db SOURCES ${CMAKE_CURRENT_LIST_DIR}/KvDemoRoomTakeOff.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KvDemoRoomSurfaces.cpp
    LINKS ZevaQuantitiesDb kvcore kvdb kvrx kvbase qelprofile qelarch)

  # GROUPPLAN, GROUPPICTURE, QNTNUMBERS and QNTNUMBERLIST: the plan of the room groups,
  # its picture, and the quantity and surface numbers with their labels.
  # The plan picture is drawn by the framework's sample code shared with HOUSEPREVIEW.
  kv_add_module(NAME KvDemoGroupPlan KIND db SOURCES ${CMAKE_CURRENT_LIST_DIR}/KvDemoGroupPlan.cpp
    ${CMAKE_SOURCE_DIR}/base_db/demo/KvDemoPlanPicture.cpp
    LINKS ZevaQuantitiesDb ZevaBaseDb qelarch qeldisplay qelbase mfcx kvwin kvcore kvdb kvrx kvbase)
  target_include_directories(KvDemoGroupPlan PRIVATE ${CMAKE_SOURCE_DIR}/base_db/demo)

  # ROOMREDUCTION and FLOORTABLE: the floor-area table as drawn.
  kv_add_module(NAME KvDemoFloorTable KIND db SOURCES ${CMAKE_CURRENT_LIST_DIR}/KvDemoFloorTable.cpp
    LINKS ZevaQuantitiesDb ZevaBaseDb qelbase kvcore kvdb kvrx kvbase)
endif()

if(TARGET kvcore)
  # ROOMEXPORT and ROOMEXPORTREMOVE: the room export into spaces and zones and its removal.
  kv_add_module(NAME KvDemoRoomExport KIND db SOURCES ${CMAKE_CURRENT_LIST_DIR}/KvDemoRoomExport.cpp
    LINKS ZevaQuantitiesDb qelproject qelarch qelbase kvcore kvdb kvrx kvbase)
endif()
