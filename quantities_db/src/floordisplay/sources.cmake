# The plan representation of floor areas: its classes, the table lines and the hatches.
target_sources(ZevaQuantitiesDb PRIVATE src/floordisplay/ZevaDbDispRepAreaFloor.cpp
               src/floordisplay/ZevaFloorAreaTable.cpp src/floordisplay/ZevaFloorAreaTableInputs.cpp
               src/floordisplay/ZevaFloorAreaHatches.cpp)
target_sources(ZevaQuantitiesDbTests PRIVATE tests/FloorAreaDisplayTests.cpp)
