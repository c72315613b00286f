# The tests of ZevaGaebExportDbTests: records and helpers, the catalogue node, trees
# and their editing, the filed form, and the module with its service.
list(APPEND GAEBDB_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RecordTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NodeTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TreeTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FilingTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModuleTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReaderTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConnectorHBOTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CacheTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConnectorDBDTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SelectionTreeTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SelectionStyleTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomMaterialModelTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SelectionAssignTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SelectionEngineTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SelectionApplyTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomModeTests.cpp)
# Tender styles and property sets, and their DXF filing.
list(APPEND GAEBDB_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SettingsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DxfFilingTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormulaTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StyleTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PropertySetTests.cpp)
