# The GAEB 2000 writer: frame and positions, building-part sections, object
# descriptions, one source per item writer, catalogue positions, room sections and
# room items.
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaeb2000OutputFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaeb2000OutputPosition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaeb2000OutputSections.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaeb2000OutputDescription.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaeb2000OutputWallItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaeb2000OutputSlabItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaeb2000OutputRoofItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaeb2000OutputMemberItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaeb2000OutputFillingItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaeb2000Output2dElementItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaeb2000OutputSolidItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaeb2000OutputBlockItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaeb2000OutputAssemblyItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaeb2000OutputRailingItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaeb2000OutputCatalogue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaeb2000OutputRoomSections.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaeb2000OutputRoomItems.cpp)
