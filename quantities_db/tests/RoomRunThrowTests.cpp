// The room runs left by an exception (while a bounding object is measured, or while a
// room's context is prepared): the room caches, the facet deviation, the framework's run
// switch, the progress meter and every record the run opened are put back as an orderly
// end would leave them.
#include <stdexcept>

#include "RoomCalcTestUtil.h"
#include "ZevaBaseDb/QzProgressMeter.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "qelbase/QelDrawingState.h"

namespace {

/// Reads its stored calculation without complaint and throws on the first measurement,
/// or, with `throwInContext`, once the first room's context is prepared.
class ThrowingManager : public RoomManagerUnderTest {
public:
    bool throwInContext = false;
    int thrown = 0;
    Korv::ErrorStatus getRoomCalculationData(const KvDbObjectId&, JnDbQntRoomCalculationData&) override {
        return Korv::eOk;
    }
    Korv::ErrorStatus prepareRoomContext(const QzDbObjectId& roomId) override {
        const Korv::ErrorStatus es = RoomManagerUnderTest::prepareRoomContext(roomId);
        if (throwInContext) fail("preparing failed");
        return es;
    }
    Korv::ErrorStatus calculateBoundingObject(QzQntSubEntityData&, const QelGeProfile&, const QzDbObjectId&,
                                              bool) override {
        fail("measuring failed");
        return Korv::eOk;
    }

private:
    void fail(const char* what) {
        ++thrown;
        throw std::runtime_error(what);
    }
};

struct RoomRunThrowTest : RoomCalcTest {
    KvDbObjectId room, calculation;
    void SetUp() override {
        RoomCalcTest::SetUp();
        buildHouse();
        room = addRoom(5, 4);
        QelDrawingState::clearRunSwitchHistory();
        // A stored calculation with the room selected.
        auto* range = new ZevaDbRoomRange;
        range->setRange(0xF);
        KvDbObjectId rangeId;
        ASSERT_EQ(ZevaDictRoomRange(db.get()).addNewRecord(L"Alles", range, rangeId), Korv::eOk);
        ZevaQntRoom stored;
        stored.setRoomId(room);
        stored.setRoomHandle(room.handle());
        QzArray<ZevaQntRoom> rooms;
        rooms.Add(stored);
        ZevaQntRoomSelection choice;
        choice.setEntityId(room);
        choice.setEntityHandle(room.handle());
        choice.setSelected(true);
        QzArray<ZevaQntRoomSelection> choices;
        choices.Add(choice);
        auto* c = new ZevaDbQntRoomCalculation;
        c->setRangeId(rangeId);
        c->setRoomsArray(rooms);
        c->setSelectionArray(choices);
        ASSERT_EQ(ZevaDictRoomCalculation(db.get()).addNewRecord(L"Aufmass", c, calculation), Korv::eOk);
    }
    void expectOpenable(const KvDbObjectId& id) const {
        KvDbObject* obj = nullptr;
        ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForWrite), Korv::eOk) << "left open by the run";
        obj->close();
    }
};

TEST_F(RoomRunThrowTest, AnExceptionWhileMeasuringLeavesNothingSwitchedOrOpen) {
    struct Case {
        const char* name;
        void (*run)(ThrowingManager&, const KvDbObjectId& calculation, const KvDbObjectId& room);
    } cases[] = {
        {"stored calculation",
         [](ThrowingManager& m, const KvDbObjectId& calculation, const KvDbObjectId&) {
             JnDbQntRoomCalculationData records;
             (void)m.collectRoomsOfCalculation(calculation, records);
         }},
        {"room take-off",
         [](ThrowingManager& m, const KvDbObjectId&, const KvDbObjectId& room) {
             m.throwInContext = true;
             // The stored calculation as the last one used: the take-off opens it too.
             {
                 QzRegistry_ registry(L"QUANTITIES", KvDb::kForWrite, L"QUANTITIES", false);
                 ASSERT_TRUE(registry.setString(L"Room_Calculation", L"Aufmass"));
             }
             KvDbObjectIdArray ids;
             ids.append(room);
             QzArray<QzRoomQntData> out;
             (void)m.calculateRooms(ids, out, CString());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThrowingManager manager;
        QzProgressMeter meter;
        manager.setProgressMeter(&meter);
        roomtest::FacetDeviation before;
        EXPECT_THROW(c.run(manager, calculation, room), std::runtime_error);
        EXPECT_EQ(manager.thrown, 1);
        EXPECT_FALSE(manager.roomCachesActive()) << "caches switched back";
        EXPECT_FALSE(manager.recalculating());
        EXPECT_TRUE(before.unchanged()) << "facet deviation restored";
        EXPECT_FALSE(QelDrawingState::runSwitch());
        EXPECT_FALSE(meter.isRunning());
        for (const KvArray<KvDbObjectId>& ids : {objectsOf(ZevaDbAreaRoom::desc()), objectsOf(QelDbWall::desc())})
            for (int i = 0; i < ids.length(); ++i) expectOpenable(ids[i]);
        expectOpenable(calculation);
    }
}

} // namespace
