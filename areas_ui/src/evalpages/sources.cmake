# The area evaluation's page base and its story choice for other drawings.
list(APPEND AREASUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/JnUiEvalStoryDialog.cpp)
