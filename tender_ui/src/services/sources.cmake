# The user-interface services handed to the tender database.
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfUiGaeDbUiInterface.cpp)
