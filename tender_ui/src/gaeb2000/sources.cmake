# The bill walk both GAEB writers share (frame, building-part sections, object
# descriptions, one source per item writer, catalogue positions, room sections and room
# items) and the GAEB 2000 writer's frame and positions.
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebBillOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaeb2000OutputFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaeb2000OutputPosition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebBillOutputSections.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebBillOutputDescription.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebBillOutputWallItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebBillOutputSlabItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebBillOutputRoofItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebBillOutputMemberItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebBillOutputFillingItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebBillOutput2dElementItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebBillOutputSolidItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebBillOutputBlockItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebBillOutputAssemblyItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebBillOutputRailingItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebBillOutputCatalogue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebBillOutputRoomSections.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebBillOutputRoomItems.cpp)
