# The quantity output: the attribute tree and the building-part and room output
# managers (included from the module's CMakeLists.txt).
target_sources(ZevaQuantitiesDb PRIVATE output/QzAttrNode.cpp output/OutputServices.cpp
               output/JnDbQntOutputCalcManagerImp.cpp output/JnDbQntOutputStories.cpp
               output/JnDbQntOutputWalls.cpp output/JnDbQntOutputRoomCalcManagerImp.cpp)
target_sources(ZevaQuantitiesDbTests PRIVATE tests/OutputTreeTests.cpp tests/OutputWallTests.cpp
               tests/OutputRoomTests.cpp)
