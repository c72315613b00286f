# The window and reveal geometry service: reveal end-cap styles and their
# profiles, opening positions, and the free-muntins records.
if(TARGET kvdb AND TARGET qelarch AND TARGET qelprofile AND TARGET qelbase)
  list(APPEND BASEDB_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/JnDbWindowManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JnDbRevealEndcaps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JnDbRevealEndcapStyles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JnDbRevealPosition.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JnDbRevealSelection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JnDbRevealApply.cpp)
  list(APPEND BASEDB_LINKS kvdb qelarch qelprofile qelbase)
endif()
