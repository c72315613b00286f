# Dialog bases.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogCommon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiPropertySheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiTaskDialog.cpp)
# The modeless dialog base the prompts use.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiModeless.cpp)
# The options sheet.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiOptionsPropSheet.cpp)
# Save, keynote and name collision dialogs.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiSaveDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiDialogKeynotes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiCollisionDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiDlgWorksheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiImportExportDialog.cpp)
# The style chooser group.
list(APPEND BASEUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/QzUiCatalogGroup.cpp)
# Colour conversion between RGB, HSV and the index palette.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiColorConverter.cpp)
# Hatch pattern previews and the hatch dialog.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiPreviewHatch.cpp)
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiHatchDialog.cpp)
# The units dialogs and the enumeration combo box.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiUnitsDetailDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiUnitsScaleDlg.cpp)
# Value-binding groups: layer, story connection, cut plane.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiCutPlaneGroup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiLayerGroup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiMainStoryGroup.cpp)
# The options page.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiOptionsPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiLayerPage.cpp)
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiPerformancePage.cpp)
# The material selection dialogs.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiMaterialSelectionDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiSelectRenderingMaterialDlg.cpp)
# The display-properties page.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DispPropsControls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiDispPropPage.cpp)
# The material definition sheet, its pages and the material page of the style sheets.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiMaterialMainPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiMaterialOtherPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiMaterialDefPropSheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiMaterialPage.cpp)
# The framework module's dialog manager.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiBaseUiDialogManager.cpp)
# The dynamic preview and the preview group.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiDynPreview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiMainPreviewGroup.cpp)
list(APPEND BASEUI_LINKS glx volumod)
