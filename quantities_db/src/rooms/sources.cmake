# Area rooms: access, outline, values, filing (and the area room style's own
# fields), manual rooms, the room query and the room data record.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbAreaRoomAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbAreaRoomOutline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbAreaRoomValues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbAreaRoomFiling.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbAreaRoomStyleFiling.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbAreaRoomManual.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbAreaRoomQuery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbAreaRoomData.cpp)
# Area rooms following their bounding objects: recalculation, references, the room's
# reactions to notifications, transformation, erasing and copying, and the bounding
# objects found again after the drawing's external references change.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbAreaRoomRecalc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbAreaRoomReferences.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbAreaRoomReactions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbAreaRoomXRefs.cpp)
# The area-room manager: singleton and accessors, switches, reading and writing rooms,
# temporary copies of reference objects, creation, contours, previews; its computing,
# materials, dormer, text style and draw-order operations; the roof-edge contour and the
# space under the roofs; and the operations not built yet.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbAreaRoomManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbAreaRoomManagerSwitches.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbAreaRoomManagerRead.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbAreaRoomManagerWrite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbAreaRoomManagerXRef.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbAreaRoomManagerCreate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbAreaRoomManagerContour.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbAreaRoomManagerPreview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbAreaRoomManagerCompute.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbAreaRoomManagerMaterials.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbAreaRoomManagerDormers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbAreaRoomManagerTextStyle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbAreaRoomManagerRoofs.cpp)
# The openings of a room's walls, and the anchors of area objects.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnRoomOpeningHelper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbAnchors.cpp)
