# The quantity-formula language, formula parameters and default formulas, and the
# work-positions defaults with currencies and unique ids.
list(APPEND GAEBDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbExtMaterialStyleManagerFormulas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbExtMaterialStyleManagerParams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbExtMaterialStyleManagerDefaults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbExtMaterialStyleManagerUpdates.cpp)
