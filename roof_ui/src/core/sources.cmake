# Module entry, application object, command group, reactor and palette property.
list(APPEND ROOFUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZevaRoofUiEntry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaUiAppDormex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiCmdDormex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiCmdDormexDormers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiDormexReactor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaUiRwGrips.cpp)
