# Control library: bound buttons.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiEdit.cpp)
# Caption buttons and their painting.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiCaptionBitmapButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiCaptionPainting.cpp)
# Most-recently-used style buttons.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiMRUButton.cpp)
# Combo helper, text fields and combo boxes, statics, general combo boxes.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiComboHelper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiComboBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiDrawingCombos.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiGroupCheckComboBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiListControls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiTransparentBitmap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiNotesButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiStatic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiStringEdit.cpp)
list(APPEND BASEUI_LINKS qelarch)
# Colour, true-colour, font, size and path combo boxes.
list(APPEND BASEUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/QzUiValueCombos.cpp)
# The 3D preview control over the host's graphics system.
list(APPEND BASEUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/QzUiPreviewCtrl.cpp)
list(APPEND BASEUI_LINKS kvgs)
