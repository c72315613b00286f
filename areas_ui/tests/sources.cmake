# The tests of ZevaAreasUiTests.
list(APPEND AREASUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RoomParametersTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AreasUiLoadingTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomCommandTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XmlOutputTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AreasSettingsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoofLinesCollectorTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VirtualBoundaryTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomExportTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AreaEvalXmlTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LivingAreaFilesTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuantityXmlTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomShapeTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FloorAreaTotalsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AreaEvalGridTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AreaEvalSheetTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomDialogTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureButtonTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomStyleManagerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FreeAttributesGridTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomSheetTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomEditTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FixedReductionDialogTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomDetailPageTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GroupPromptTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NetGrossCommandTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomGroupSheetTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GrvMoveCommandTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VolumeRoomEditTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResetLabelGripsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FloorPlanNameCountersTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomVertexCommandTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TemplateOutputBaseTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpreadsheetFormsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TabColOutputTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IIBVOutputTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GrossFloorAreaOutputTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GrossVolumeOutputTests.cpp)
list(APPEND AREASUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/FloorAreaSheetTests.cpp)
list(APPEND AREASUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/CalcOptionsTests.cpp)
list(APPEND AREASUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/GrossVolumeSheetTests.cpp)
list(APPEND AREASUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/EvalStoryDialogTests.cpp)
list(APPEND AREASUI_TEST_LINKS kvcore kvrx qelbase qelarch)
find_package(PkgConfig REQUIRED)
pkg_check_modules(AREASUI_TEST_LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
list(APPEND AREASUI_TEST_LINKS msxml kvcom PkgConfig::AREASUI_TEST_LIBXML2)
# The spreadsheet outputs run against the host's spreadsheet application.
list(APPEND AREASUI_TEST_LINKS xlauto testkitWorkbook)
# The template outputs write their test templates with libxlsxwriter.
pkg_check_modules(AREASUI_TEST_XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
list(APPEND AREASUI_TEST_LINKS PkgConfig::AREASUI_TEST_XLSXWRITER)
list(APPEND AREASUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/FloorGridMenuTests.cpp)
list(APPEND AREASUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/RoomGroupStyleManagerTests.cpp)
list(APPEND AREASUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/SubAreaDefinitionTests.cpp)
list(APPEND AREASUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/FloorAreaPickTests.cpp)
list(APPEND AREASUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/SheetPickServiceTests.cpp)
list(APPEND AREASUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/OtherDrawingPickTests.cpp)
list(APPEND AREASUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/AreaDispPropsPageTests.cpp)
# The resize layouts against the code and the templates (the shared check reads the sources).
list(APPEND AREASUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ResizeLayoutTests.cpp)
list(APPEND AREASUI_TEST_LINKS ZevaResizeLayoutCheck)
list(APPEND AREASUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/RoomSelectionTests.cpp)
# Rooms of buildings of several storeys and beside curved walls on joints, built from scene text.
if(TARGET kvsample)
  list(APPEND AREASUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/StoreyRoomTests.cpp)
  list(APPEND AREASUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ArcJointRoomTests.cpp)
  list(APPEND AREASUI_TEST_LINKS kvsample)
endif()
