# The building-part calculation engine (see README.md): manager, take-off run,
# calculators, stored calculations, entity quantities and carry-over.
target_sources(ZevaQuantitiesDb PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntCalculationManagerImp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntCalculationChain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntTakeOff.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntLaterCalculators.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntBpCalculations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../src/JnDbQuantityIdCounters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../adapters/ZevaIfWallRelations.cpp)
# Wall quantities, entity quantities and carry-over (one line per file group).
target_sources(ZevaQuantitiesDb PRIVATE ${CMAKE_CURRENT_LIST_DIR}/JnDbQntWall.cpp ${CMAKE_CURRENT_LIST_DIR}/JnDbQntWallSides.cpp)
target_sources(ZevaQuantitiesDb PRIVATE ${CMAKE_CURRENT_LIST_DIR}/JnDbQntEntityQuantities.cpp)
# Slab and roof-slab quantities.
target_sources(ZevaQuantitiesDb PRIVATE ${CMAKE_CURRENT_LIST_DIR}/JnDbQntSlab.cpp)
target_sources(ZevaQuantitiesDb PRIVATE ${CMAKE_CURRENT_LIST_DIR}/JnDbQntCarryOver.cpp)
target_sources(ZevaQuantitiesDbTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tests/EntityQuantitiesTests.cpp
               ${CMAKE_CURRENT_LIST_DIR}/../tests/CarryOverTests.cpp)
target_sources(ZevaQuantitiesDbTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tests/CalculationManagerTests.cpp)
target_sources(ZevaQuantitiesDbTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tests/BpCalculationStoreTests.cpp)
# The take-off run on the sample house scene.
target_sources(ZevaQuantitiesDbTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tests/TakeOffRunTests.cpp)
if(TARGET kvsample)
  target_link_libraries(ZevaQuantitiesDbTests PRIVATE kvsample kvcore)
endif()
target_compile_definitions(ZevaQuantitiesDbTests PRIVATE QNT_SAMPLE_SCENES="${PROJECT_SOURCE_DIR}/samples/scenes")
# The wall calculator's tests build their drawings from the sample scenes.
target_sources(ZevaQuantitiesDbTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tests/WallTakeOffTests.cpp)
# The roof calculator.
target_sources(ZevaQuantitiesDb PRIVATE ${CMAKE_CURRENT_LIST_DIR}/JnDbQntRoof.cpp)
# Slabs in the take-off: holes, columns, walls standing in a slab, the slab row.
target_sources(ZevaQuantitiesDbTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tests/SlabTakeOffTests.cpp)
# The slab's volume rule and the refurbishment states of its holes; the slab row through a reference.
target_sources(ZevaQuantitiesDbTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tests/SlabSubAreaRulesTests.cpp
               ${CMAKE_CURRENT_LIST_DIR}/../tests/SlabXRefTakeOffTests.cpp)
# Windows, roof windows, doors and openings; curtain walls, units and window assemblies.
target_sources(ZevaQuantitiesDb PRIVATE ${CMAKE_CURRENT_LIST_DIR}/JnDbQntFillings.cpp)
target_sources(ZevaQuantitiesDbTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tests/FillingTakeOffTests.cpp)
