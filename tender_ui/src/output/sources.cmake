# The output manager, the output run, the quantity collection and the formulas.
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebOutputManager.cpp)
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebOutputRun.cpp)
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebOutputSettingsData.cpp)
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebQuantityCollection.cpp)
# The selection headers of the tender database clash with the quantity records: a
# translation unit of its own.
list(APPEND GAEBUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/GaebSelectionRules.cpp)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/GaebSelectionRules.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebOutputWriter.cpp)
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebQuantityFormulas.cpp)
