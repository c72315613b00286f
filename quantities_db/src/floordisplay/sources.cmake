# The plan representation of floor areas: its classes, the table lines and the hatches.
target_sources(ZevaQuantitiesDb PRIVATE src/floordisplay/ZevaDbDispRepAreaFloor.cpp
               src/floordisplay/ZevaFloorAreaTable.cpp src/floordisplay/ZevaFloorAreaTableInputs.cpp
               src/floordisplay/ZevaFloorAreaHatches.cpp src/floordisplay/ZevaFloorAreaDraw.cpp
               src/floordisplay/ZevaFieldTextStyle.cpp)
target_sources(ZevaQuantitiesDbTests PRIVATE tests/FloorAreaDisplayTests.cpp)

# The main job's sample commands ROOMREDUCTION and FLOORTABLE: the floor-area table as drawn.
if(TARGET kvcore)
  kv_add_module(NAME KvDemoFloorTable KIND db SOURCES demo/KvDemoFloorTable.cpp
    LINKS ZevaQuantitiesDb ZevaBaseDb qelbase kvcore kvdb kvrx kvbase)
endif()
