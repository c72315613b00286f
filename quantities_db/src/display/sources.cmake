# Display of area rooms, room groups and floor areas: the room-stamp display fields,
# the area-room plan representation (classes, grips, stamp lines, drawing), the display
# properties of the three kinds and their display managers, and the plotting test and
# hatch output of one display component that room and floor-area plans share.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbDispField.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbDispRepAreaRoom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbDispRepAreaRoomGrips.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbDispRepAreaRoomText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbDispRepAreaRoomDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbDispPropsAreaRoomOther.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbDispPropsAreaRoom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbDispPropsGroupFloor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbDispPropsUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbAreaDisplayManagers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaComponentDrawing.cpp)
# The plan drawing of area rooms: stamp texts and layout, the drawing's geometry and
# bookkeeping.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZevaAreaRoomStampTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaAreaRoomDrawSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaAreaRoomPlan.cpp)
# The plan representation of floor areas: its classes, the table lines and the hatches,
# and the text style of one stamp-field line.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbDispRepAreaFloor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaFloorAreaTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaFloorAreaTableInputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaFloorAreaHatches.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaFloorAreaDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaFieldTextStyle.cpp)
