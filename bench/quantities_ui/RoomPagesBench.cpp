// The room quantities page switching rooms and kinds in calculations of 10 to
// 1,000 rooms with 20 rows each (16 wall faces, 4 floor faces). Every switch
// stores the shown rows back into their room and looks the new room up by its
// id, so a switch walks the room list once: the growth exponent per size step
// is expected near 1 for both.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/JnDbRangeManager.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesUi/JnUiRoomQntQuantitiesPage.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {

struct RoomPagesSession {
    BenchHostSession session{"roompagesbench", L"ZevaQuantitiesUi"};
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase(true, true)};
    KvDbObjectId range;
    RoomPagesSession() {
        need(db->setInsunits(6));
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        JnDbRangeData walls;
        walls.setStrRange(QelRmCString(L"Bench"));
        QzArray<bool> on;
        for (int k = 0; k < 6; ++k) on.Add(k < 2);
        walls.setRoomRange(on);
        (void)JnDbRangeManager::instance().saveRoomRange(walls);
        (void)QzUiStyleManager::instance().getStyleId(ZevaDictRoomRange::desc(), L"Bench", range, nullptr);
    }
    ~RoomPagesSession() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
    KvDbObjectId newRoomObject() {
        KvDbBlockTableRecord* ms = nullptr;
        KvDbObjectId id;
        if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite) != Korv::eOk) return id;
        auto* line = new KvDbPolyline;
        (void)ms->appendKvDbEntity(id, line);
        line->close();
        ms->close();
        return id;
    }
};

RoomPagesSession& pagesSession() {
    static RoomPagesSession s;
    return s;
}

JnDbQntRoomCalculationData calculation(int rooms) {
    RoomPagesSession& s = pagesSession();
    QzArray<QzQntRoomData> list;
    QzArray<JnDbQntRoomCalculationData::QzQntRoomSelectionData> entries;
    for (int r = 0; r < rooms; ++r) {
        QzQntRoomData room;
        room.room = QzDbObjectId(s.newRoomObject(), KvDbHandle(), {});
        for (int i = 0; i < 20; ++i) {
            QzQntSubEntityData face;
            face.setRoomObjType(i < 16 ? zeva::kRoomWalls : zeva::kRoomFloorSide);
            QzQntWallData wall;
            wall.area = 10;
            wall.height = 2.5;
            wall.mainIds.Add(static_cast<unsigned>(r * 20 + i));
            face.setQuantities(&wall);
            room.faces.Add(face);
        }
        list.Add(room);
        JnDbQntRoomCalculationData::QzQntRoomSelectionData entry;
        entry.id = room.room;
        entry.text1.Format(L"%d", r);
        entry.text2.Format(L"Raum %d", r % 50);
        entry.selected = true;
        entries.Add(entry);
    }
    JnDbQntRoomCalculationData data;
    data.setRooms(list);
    data.setSelection(entries);
    data.setRangeId(s.range);
    return data;
}

std::map<double, double> gRoomSwitchSeen, gKindSwitchSeen;

void runSwitches(benchmark::State& state, bool rooms, std::map<double, double>& seen) {
    (void)pagesSession();
    const int count = static_cast<int>(state.range(0));
    JnUiRoomQntQuantitiesPage page(L"ZevaQuantitiesUi", 1012, 0);
    page.setCalculation(calculation(count));
    page.show(0, 5066);
    double seconds = 0;
    int runs = 0, step = 0;
    for (auto _ : state) {
        ++step;
        const auto start = std::chrono::steady_clock::now();
        if (rooms) page.show((step * 7919) % count, 5066);
        else page.show(count / 2, step % 2 == 0 ? 5066 : 5067);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        benchmark::DoNotOptimize(page.total());
    }
    countStepExponent(state, seen, count, runs > 0 ? seconds / runs : 0);
    state.SetComplexityN(count);
}

void BM_RoomSwitch(benchmark::State& state) { runSwitches(state, true, gRoomSwitchSeen); }
void BM_KindSwitch(benchmark::State& state) { runSwitches(state, false, gKindSwitchSeen); }

BENCHMARK(BM_RoomSwitch)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {10, 100, 1000}, 10);
    b->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
});
BENCHMARK(BM_KindSwitch)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {10, 100, 1000}, 10);
    b->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
});

} // namespace

BENCHMARK_MAIN();
