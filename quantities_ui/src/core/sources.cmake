# Module entry, application object, command group and command handlers.
list(APPEND QUANTITIESUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZevaQuantitiesUiEntry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaUiAppQuantities.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiCmdQuantities.cpp)
