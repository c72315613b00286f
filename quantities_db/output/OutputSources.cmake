# The quantity output: the attribute tree and the building-part and room output
# managers (included from the module's CMakeLists.txt).
target_sources(ZevaQuantitiesDb PRIVATE output/QzAttrNode.cpp output/OutputServices.cpp
               output/JnDbQntOutputCalcManagerImp.cpp output/JnDbQntOutputStories.cpp
               output/JnDbQntOutputWalls.cpp output/JnDbQntOutputRoomCalcManagerImp.cpp)
target_sources(ZevaQuantitiesDbTests PRIVATE tests/OutputTreeTests.cpp tests/OutputWallTests.cpp
               tests/OutputRoomTests.cpp)
# The main job's sample command QNTOUTPUT, beside PARTRECORDS whose records it writes.
if(TARGET KvDemoPartRecords)
  target_sources(KvDemoPartRecords PRIVATE demo/KvDemoQntOutput.cpp)
endif()
