# The tests of ZevaQuantitiesDbTests, one list for the whole module (the fast tests of
# the core first), with the libraries and definitions they need beyond the module and
# the test kit.
# Module core, settings, dictionaries, stories, access, services, contours, area
# evaluation, dissection, area rooms, records, stored calculations, property sets.
list(APPEND QNTDB_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RegistrationTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DictionaryAndRecordTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QueueTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoryTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AccessTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordAccessTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StampFieldTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServiceTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XRefTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DxfFilingTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SupportTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportDisplayTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportMaterialsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportStampTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContourSegmentTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VirtualBoundaryTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContourEngineTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AreaEvalTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DissectionTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AreaRoomTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AreaRoomFilingTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuantityRecordTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordGroupingTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoredCalculationTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EntityKindFilingTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PropSetsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServiceSlotTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DisplayConfigTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CoreClassTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FloorAndVolumeAccessTests.cpp)
# The area-room plan representation and the 2D contour engine; tests from here on use
# the host's command core and the drawing dump.
list(APPEND QNTDB_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AreaRoomRepresentationTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Contour2dEngineTests.cpp)
list(APPEND QNTDB_TEST_LINKS kvcore kvdumplib)
# Connected objects and contour editing; the area-room manager, its geometry services,
# dormers, computing, query, materials file, text style; the anchors of area objects.
list(APPEND QNTDB_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ConnectedObjectsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContourEditTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AreaRoomManagerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomGeometryServicesTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AreaRoomDormerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AreaRoomComputeTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AreaRoomQueryTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MaterialsFileTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomTextStyleTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AreaAnchorTests.cpp)
# Building-part adapters, area rooms following their bounding objects and external
# references, room openings, take-off ranges and selections.
list(APPEND QNTDB_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SlabAdapterTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AdapterFrameTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WallSimpleBodiesTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AreaRoomRecalcTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpatialIndexTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AreaRoomXRefTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomOpeningTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WallMeasuresTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoofAdapterTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TakeOffRangeTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TakeOffSelectionTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FillingAdapterTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RevealBodyTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssemblyAdapterTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FreeformAdapterTests.cpp)
# Floor areas, room groups and volume rooms; the plan drawing of area rooms.
list(APPEND QNTDB_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/FloorAreaTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomGroupTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomGroupSwitchTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VolumeRoomTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AreaRoomStampTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AreaRoomPlanTests.cpp)
# The building-part calculation engine: entity quantities, carry-over, the manager,
# stored calculations, the take-off run on the sample house scene, and the wall, slab and
# filling calculators (their tests build drawings from the sample scenes).
list(APPEND QNTDB_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/EntityQuantitiesTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CarryOverTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalculationManagerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BpCalculationStoreTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TakeOffRunTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WallTakeOffTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SlabTakeOffTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SlabSubAreaRulesTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SlabXRefTakeOffTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FillingTakeOffTests.cpp)
if(TARGET kvsample)
  list(APPEND QNTDB_TEST_LINKS kvsample kvcore)
endif()
list(APPEND QNTDB_TEST_DEFINITIONS QNT_SAMPLE_SCENES="${PROJECT_SOURCE_DIR}/samples/scenes")
list(APPEND QNTDB_TEST_DEFINITIONS QNT_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/data")
# The quantity output.
list(APPEND QNTDB_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/OutputTreeTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputWallTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputRoomTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputSlabRoofTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputPartTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputRoomSurfaceTests.cpp)
# The room side of the quantity calculation: boundary segments, the room context, the
# room take-off of the sample house and of a lone room, the manager and its runs.
list(APPEND QNTDB_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RoomBoundaryTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomContextTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomPickWallsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomTakeOffHouseTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomCalculationManagerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomCalculationRunTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurtainWallBaselineBodyTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomRunNeighboursTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomRunThrowTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomTakeOffLoneRoomTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomAssemblyTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomReconcileTests.cpp)
# Walls next to slabs and mass elements, the roof take-off, display properties and
# managers, the floor-area plan, crowded room stamps, measured wall deductions and the
# thickness rule.
list(APPEND QNTDB_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/WallNeighbourTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoofTakeOffTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DispPropsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DisplayManagerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FloorAreaDisplayTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AreaRoomCrowdedStampTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WallDeductionFiguresTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WallThicknessRuleTests.cpp)
# Quantity and surface numbers with their labels.
list(APPEND QNTDB_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QuantityIdTests.cpp)
list(APPEND QNTDB_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RoomGroupPlanTests.cpp)
list(APPEND QNTDB_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/VirtualBoundaryDisplayTests.cpp)
# The stair and multi-view block adapters, the stair and railing records.
list(APPEND QNTDB_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/StairBlockAdapterTests.cpp)
# Room ranges.
list(APPEND QNTDB_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RoomRangeTests.cpp)
# The structural-member adapter's record.
list(APPEND QNTDB_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MemberAdapterTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MemberStyleTests.cpp)
# The mass elements that belong to roofs.
list(APPEND QNTDB_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RoofMassElemTests.cpp)
# The passes over the stored ranges.
list(APPEND QNTDB_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RangeConversionTests.cpp)
# The reveal areas of openings.
list(APPEND QNTDB_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RevealQuantityTests.cpp)
# The volume-room display: representations, display data and manager.
list(APPEND QNTDB_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/VolumeRoomDisplayTests.cpp)
# The room take-off's records, names, wall surfaces and stored room calculations; the
# take-off of members, mass elements, stairs, railings, blocks and 2D elements and the
# numbered descriptions.
list(APPEND QNTDB_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RoomRecordsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MemberBlockTakeOffTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomWallSurfaceTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomStoredCalculationTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomSubAreaTests.cpp)
