# The pages of the room quantities sheet that choose what is taken off and show
# the result (selection, range, quantities), their grids and the sub-areas dialog.
list(APPEND QUANTITIESUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomQntSelectionGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomQntSelectionPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomQntRangePage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomQntQuantitiesPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomQntSubAreasGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomQntSubAreas.cpp)
# The control ids the sheet and its pages share.
list(APPEND QUANTITIESUI_PRIVATE_INCLUDES ${CMAKE_CURRENT_LIST_DIR}/../roomsheet)
