# Room creation by points, its prompt, renumbering and story assignment.
list(APPEND AREASUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomPrompt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreaRoomPropSheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreaRoomMainPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreaRoomPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreaRoomDetailPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreaRoomSRDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomModeless.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiSubAreasPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiJigPromptVRB.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBoundaryCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAssociativityCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomVertexCommand.cpp)
list(APPEND AREASUI_PRIVATE_LINKS kvui)
# Sub-areas and floor-plan rows picked in the drawing.
list(APPEND AREASUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiSubAreaDefinition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiSubAreaOutlines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiFloorAreaPicks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiSheetPickServices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiOtherDrawingPicks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiVRBModeless.cpp)
list(APPEND AREASUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/JnUiSubAreasDispProps.cpp)
