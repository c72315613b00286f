# The ridge-height entry of the property palette.
list(APPEND ROOFUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiOPMRidgeHeight.cpp)
