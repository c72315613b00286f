# The output manager, the output run, the quantity collection and the formulas.
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebOutputManager.cpp)
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebOutputRun.cpp)
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebOutputSettingsData.cpp)
