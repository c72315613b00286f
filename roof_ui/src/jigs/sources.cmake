# The placement prompts of dormers and roof windows, and the roof-window palette.
list(APPEND ROOFUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiJigPromptDormer.cpp)
list(APPEND ROOFUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRWModeless.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiJigPromptRW.cpp)
