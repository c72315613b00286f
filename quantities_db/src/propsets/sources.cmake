# Property sets of the take-off: definitions per building-part type, range refresh,
# and the selected values of one object as texts.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbPropSetsManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbPropSetsValues.cpp)
