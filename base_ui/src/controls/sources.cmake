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
