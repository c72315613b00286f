# Structural-member styles: the style sheet, its dialog manager and the style store.
list(APPEND WINDOWUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiStructuralMembersSheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiStructureDialogManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiStructureStyleManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiStructureStyleCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiStructuralMembersStyleGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiStructuralMembersOtherDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiStructuralMembersComponents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiStructuralMembersMaterialPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiStructuralMembersDispPropsPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiStructuralMembersPreview.cpp)
