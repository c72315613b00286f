# The selection pages and the selection-criterion dialog.
list(APPEND QUANTITIESUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQBuildPartRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQSelCritPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQ_SelCritDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQ_SelCritCatalog.cpp)
