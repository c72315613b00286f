# The building-part adapters (see README.md). The frame: singletons, body and curve
# caches, the refurbishment filter; grid assemblies and structural members, which the
# contour engines ask.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfAdapterFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MissingMeasures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfFrames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfAssembly.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfAssemblyContour.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfStructure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfStructureComponents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfStructureQuantities.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfStructureStyle.cpp)
# The wall adapter: bodies, curves, components, plies, faces, lengths, areas, the wall
# record, and the slabs and mass elements next to a wall.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfWall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfWallBodies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfWallSimpleBodies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfWallCurve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfWallComponents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfWallPlies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfWallFaces.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HoleInCurvedWall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfWallLengths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfWallAreas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfWallQuantities.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfWallRelations.cpp)
# The slab adapter: bodies, measures, quantity and ply records; holes and columns,
# slabs against walls and rooms.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfSlab.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfSlabQuantities.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfSlabHoles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfSlabWalls.cpp)
# The roof and roof-slab adapter: bodies, measures, lines, surface areas, quantity
# records, roofs against rooms and mass elements, the hole quantities of roof slabs.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfRoof.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfRoofLines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfRoofAreas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfRoofQuantities.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfRoofMass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfRoofHoles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfRoofMassElems.cpp)
# The filling, assembly-quantity and freeform adapters, the reveals, and the records of
# doors, curtain walls and break-throughs.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzAdapterMeasure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfFilling.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfFillingQuantities.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfAssemblyQuantities.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfAssemblyReveals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfFreeform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfFreeformRoof.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfReveals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfRevealBodies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfRevealQuantities.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfFreeformArc.cpp)
# The multi-view block, stair and railing adapters.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfMvBlock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfStair.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfRailing.cpp)
