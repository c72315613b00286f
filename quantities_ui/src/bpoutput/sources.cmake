# The building-part workbook output.
list(APPEND QUANTITIESUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQOutput.cpp)
