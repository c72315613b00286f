# The quantity output (see README.md): the attribute tree and the building-part and
# room output managers.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzAttrNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputServices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntOutputCalcManagerImp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntOutputStories.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntOutputWalls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntOutputRoomCalcManagerImp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputCells.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntOutputSlabs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntOutputRoofs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntOutputSingleParts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntOutputFillings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntOutputAssemblies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntOutputMembers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntOutputBlocks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntOutputRoomSurfaces.cpp)
