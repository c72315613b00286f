# Helpers that both quantities sheets share (private to the module).
list(APPEND QUANTITIESUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ExchangeFileDialog.cpp)
list(APPEND QUANTITIESUI_PRIVATE_INCLUDES ${CMAKE_CURRENT_LIST_DIR})
