# Parametric door and window assemblies: the component picture.
list(APPEND WINDOWUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiParamWDAPreviewWnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiParamWDAComponentGroup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiParamWDADialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiParamWDAModeless.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiParamWDAPrompt.cpp)
