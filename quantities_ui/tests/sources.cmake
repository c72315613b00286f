# The tests of ZevaQuantitiesUiTests.
list(APPEND QUANTITIESUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QuantitiesUiLoadingTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XsaExportTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BuildingPartSheetTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuantitiesReactorTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuantitiesGridTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuantitiesCommandsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RangePageTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PropSetsDialogTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PickingTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TakeOffSheetTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TakeOffMissingMeasureTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SelectionCriteriaPageTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SubAreasGridTests.cpp)
list(APPEND QUANTITIESUI_TEST_LINKS kvcore kvrx qelbase qelarch kvsample)
# Element sketches and the workbook output base.
list(APPEND QUANTITIESUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QuantitiesUiSketchTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuantitiesUiOutputTests.cpp)
list(APPEND QUANTITIESUI_TEST_LINKS glx kvcom)
# The quantities XML writer in this plug-in's configuration and the sheet's XML output.
list(APPEND QUANTITIESUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/QuantitiesXmlOutputTests.cpp)
find_package(PkgConfig REQUIRED)
pkg_check_modules(QUANTITIESUI_TEST_LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
list(APPEND QUANTITIESUI_TEST_LINKS msxml qeldisplay testkitCompound PkgConfig::QUANTITIESUI_TEST_LIBXML2)
list(APPEND QUANTITIESUI_TEST_INCLUDES $<TARGET_PROPERTY:ZevaQuantitiesXmlWriter,INTERFACE_INCLUDE_DIRECTORIES>
  ${CMAKE_CURRENT_LIST_DIR}/../../areas_ui/tests)
# The workbook output base against the host's spreadsheet application.
list(APPEND QUANTITIESUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/QuantitiesUiWorkbookTests.cpp)
# The room quantities sheet: exchange file, records, sheet, main page, result grid and material dialog.
list(APPEND QUANTITIESUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RoomXsaExportTests.cpp)
list(APPEND QUANTITIESUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RoomSheetTests.cpp)
list(APPEND QUANTITIESUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RoomGridTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomPagesTests.cpp)
# The building-part workbook output: sink, sheet scheme, door sheet.
list(APPEND QUANTITIESUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/BuildingPartOutputTests.cpp)
list(APPEND QUANTITIESUI_TEST_LINKS xlauto testkitWorkbook)
# The building-part sheet writers.
list(APPEND QUANTITIESUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/BuildingPartWritersTests.cpp)
# The template part of the building-part workbook.
list(APPEND QUANTITIESUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/BuildingPartTemplateTests.cpp)
# The room workbook.
list(APPEND QUANTITIESUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/RoomWorkbookTests.cpp)
# The resize layouts against the code and the templates (the shared check reads the sources).
list(APPEND QUANTITIESUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ResizeLayoutTests.cpp)
list(APPEND QUANTITIESUI_TEST_LINKS ZevaResizeLayoutCheck)
