# Quantity records and stored calculations: the in-memory quantity records with their
# field access and the buckets that group equal ones, the work positions, the filed results of a calculation run, the
# stored calculations, the calculation service's interface, and the field access of
# the take-off records (calculation, range, selection).
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzQntRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzQntEntityType.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzQntGroupBuckets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzQntWorkPositions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaQntFiledObjects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbQntCalculation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntCalculationManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzQntDataAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQntCalculationDataAccess.cpp)
