# The plan drawing of area rooms: stamp texts and layout, the drawing's
# geometry and bookkeeping, and their tests.
target_sources(ZevaQuantitiesDb PRIVATE src/ZevaAreaRoomStampTexts.cpp src/ZevaAreaRoomDrawSupport.cpp)
target_sources(ZevaQuantitiesDbTests PRIVATE tests/AreaRoomStampTests.cpp)
