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
# The sheets of walls, windows, slabs, stairs and solids.
list(APPEND QUANTITIESUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQPlyRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQWallSheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQWindowSheets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQSlabSheets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQStairSolidSheets.cpp)
# The sheets of blocks, 2D elements, multi-view blocks, openings, railings and roofs.
list(APPEND QUANTITIESUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQBlockSheets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQOpeningRailingSheets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQRoofSheet.cpp)
# The template part of a worksheet, shared by the workbook outputs.
list(APPEND QUANTITIESUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/JnUiQuantitiesOutputTemplate.cpp)
