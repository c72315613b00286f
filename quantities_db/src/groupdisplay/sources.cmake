# The room-group plan: stamp lines, frame, member hatch, connection lines and grips.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/GroupStampTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbDispRepAreaRoomGroup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbDispRepAreaRoomGroupDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbDispRepAreaRoomGroupGrips.cpp)
