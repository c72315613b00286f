# The tests of ZevaGaebExportUiTests.
list(APPEND GAEBUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TenderPluginTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogManagerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputManagerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuantityCollectionTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuantityFormulaTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputRunTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TenderSheetTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PaletteAndObjectsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServicesTests.cpp)
list(APPEND GAEBUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/Gaeb2000WriterTests.cpp)
list(APPEND GAEBUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/Gaeb2000BillReplacementTests.cpp)
list(APPEND GAEBUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MaterialDialogsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObjectTreeTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AppliedMaterialsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AppliedRoomsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomHandOverTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MatStyleGridTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObjSelStyleGridTests.cpp)
list(APPEND GAEBUI_TEST_LINKS kvcore kvrx qelbase qelarch)
list(APPEND GAEBUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/GaebXmlWriterTests.cpp)
list(APPEND GAEBUI_TEST_LINKS msxml kvcom testkitXml)
# The resize layouts against the code and the templates (the shared check reads the sources).
list(APPEND GAEBUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ResizeLayoutTests.cpp)
list(APPEND GAEBUI_TEST_LINKS ZevaResizeLayoutCheck)
list(APPEND GAEBUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/StyleKeynoteTests.cpp)
