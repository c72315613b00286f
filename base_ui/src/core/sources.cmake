# Framework core: value binding, validation messages, utilities, theme access
# and dialog resizing.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiProperty.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiResources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiMessenger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiXPThemeUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiResizeManager.cpp)
# The resize manager's background erasing and clipping.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiResizeErase.cpp)
