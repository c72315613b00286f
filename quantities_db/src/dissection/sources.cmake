# Area dissection: outlines cut into figures with area formulas (the cutting, the
# figures and their formulas, cutting by a line and the ring repairs).
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbAreaDissection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbAreaDissectionShapes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbAreaDissectionCut.cpp)
