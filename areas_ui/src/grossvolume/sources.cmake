# The gross-volume prompt, its sheet and pages, and the dialog manager's gross-volume services.
list(APPEND AREASUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGRVPrompt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGRVPropertySheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGRVPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGRVSubVolumes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreasDialogManagerGRV.cpp)
list(APPEND AREASUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/JnUiGRVDisplayPages.cpp)
list(APPEND AREASUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/JnUiGRVPreview.cpp)
