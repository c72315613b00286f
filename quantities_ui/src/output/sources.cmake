# The workbook output base.
list(APPEND QUANTITIESUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiQuantitiesOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiQuantitiesOutputSketch.cpp)
list(APPEND QUANTITIESUI_PRIVATE_LINKS glx kvcom)
# The worksheet sink of the report tables.
list(APPEND QUANTITIESUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/JnUiTXLOutput.cpp)
# The building-part sheets: property-set columns, the common writer scheme.
list(APPEND QUANTITIESUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiQuantitiesOutputPropertySets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQSheetScheme.cpp)
list(APPEND QUANTITIESUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQDoorSheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQBeamSheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQColumnSheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQBreakThroughSheets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQCurtainWallSheet.cpp)
