# The output manager, the output run, the quantity collection and the formulas.
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebOutputManager.cpp)
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebOutputRun.cpp)
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebOutputSettingsData.cpp)
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebQuantityCollection.cpp)
list(APPEND GAEBUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/GaebSelectionRules.cpp)
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebOutputWriter.cpp)
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebQuantityFormulas.cpp)
