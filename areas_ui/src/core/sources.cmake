# Module entry, application object, command group and resource texts.
list(APPEND AREASUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZevaAreasUiEntry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaUiAppAreas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiCmdAreas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiCmdAreasModify.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiNetGrossCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGrvMoveCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreasText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreasInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreasCommandsOpen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreasNameCounters.cpp)
list(APPEND AREASUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/JnUiGridCellDialogs.cpp)
