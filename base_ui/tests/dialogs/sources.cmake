# Tests of the dialog bases.
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiDialogTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiPropertySheetTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiTaskDialogTest.cpp)
list(APPEND BASEUI_TEST_LINKS testkit testkitTemp kvwin mfcx kvui)
# Save, keynote and name collision dialogs.
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiStyleDialogsTest.cpp)
# Worksheet and modeless dialogs.
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiModelessTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiTransparentBitmapTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiNotesButtonTest.cpp)
list(APPEND BASEUI_TEST_LINKS kvcore)
list(APPEND BASEUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/QzUiCatalogGroupTest.cpp)
# Colour conversion.
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiColorConverterTest.cpp)
# The hatch pattern dialog and its previews.
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiHatchDialogTest.cpp)
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiUnitsDialogsTest.cpp)
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiGroupsTest.cpp)
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiOptionsPageTest.cpp)
list(APPEND BASEUI_TEST_LINKS ZevaBaseDbTesting)
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiPerformancePageTest.cpp)
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiSelectRenderingMaterialDlgTest.cpp)
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiDispPropPageTest.cpp)
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiBaseUiDialogManagerTest.cpp)
# The material definition sheet, its pages and the material page.
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiMaterialDefSheetTest.cpp)
# The dynamic preview and its group.
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiDynPreviewTest.cpp)
# The layer page of the options sheet.
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiLayerPageTest.cpp)
# The style import and export dialog.
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiImportExportDialogTest.cpp)
# The resize layouts against the code and the templates (the shared check reads the sources).
list(APPEND BASEUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ResizeLayoutsTest.cpp)
list(APPEND BASEUI_TEST_LINKS ZevaResizeLayoutCheck)
