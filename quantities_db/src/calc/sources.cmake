# The building-part calculation engine (see README.md): manager, refurbishment filters,
# take-off run, calculators, stored calculations, entity quantities and carry-over.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntCalculationManagerImp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntCalculationFilters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntCalculationChain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntTakeOff.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntBpCalculations.cpp)
# Wall quantities, entity quantities and carry-over.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntWall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntWallSides.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntEntityQuantities.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntCarryOver.cpp)
# Slab and roof-slab quantities; the roof calculator; windows, roof windows, doors and
# openings; curtain walls, units and window assemblies.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntSlab.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoof.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntFillings.cpp)
# Members, mass elements and groups, breakthroughs, stairs and railings; blocks,
# multi-view blocks and 2D elements; numbered descriptions and sub-area names.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntMembers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntBlocks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntNumbering.cpp)
