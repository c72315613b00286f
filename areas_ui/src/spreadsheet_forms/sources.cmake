# The spreadsheet forms of the area evaluation: the shared automation, the
# living-area forms and the DIN 277 net-floor-area form.
list(APPEND AREASUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiExcelAutomation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiFormOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiFormRowData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiNFADin277Collect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiNFADin277Sums.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiNFADin277Sheet.cpp)
list(APPEND AREASUI_PRIVATE_LINKS kvcom)
