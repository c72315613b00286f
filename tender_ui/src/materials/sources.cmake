# The material dialogs and tree grids of the tender sheet.
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebMaterialsTreeGrid.cpp)
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebMatDescDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebMaterialsColisionDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebMatFormDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebManualSelDlg.cpp)
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/GaebObjectTreeCells.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebObjectsTreeGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebObjectsTreeGridRMM.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebObjectMaterialsTreeGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebObjectMaterialsRmmTreeGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebMatStyleGrid.cpp)
# The object-selection-style grid.
list(APPEND GAEBUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebObjSelStyleGrid.cpp)
