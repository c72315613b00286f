# The plan drawing of area rooms: stamp texts and layout, the drawing's
# geometry and bookkeeping, and their tests.
target_sources(ZevaQuantitiesDb PRIVATE src/ZevaAreaRoomStampTexts.cpp src/ZevaAreaRoomDrawSupport.cpp
               src/ZevaAreaRoomPlan.cpp src/ZevaComponentDrawing.cpp)
target_sources(ZevaQuantitiesDbTests PRIVATE tests/AreaRoomStampTests.cpp tests/AreaRoomPlanTests.cpp)

# The main job's sample command ROOMSTAMPS.
if(TARGET kvcore)
  kv_add_module(NAME KvDemoRoomPlan KIND db SOURCES demo/KvDemoRoomPlan.cpp
    LINKS ZevaQuantitiesDb kvcore qeldisplay qelbase kvdb kvrx kvbase)
endif()
