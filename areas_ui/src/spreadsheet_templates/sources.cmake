# The template outputs of the area evaluation into spreadsheet workbooks.
list(APPEND AREASUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnXlDispatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnOutputDrawings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnOutputTemplate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnOutputTemplateCells.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnOutputRoomEntries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnOutputTabColTemplate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnOutputTabColRooms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnOutput2BVTemplate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnOutputGFADIN277Template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnOutputGFADrawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnOutputGRVTemplate.cpp)
list(APPEND AREASUI_PRIVATE_LINKS kvcom)
