// The room exchange file ("_rmm.xsa") of 100 to 10,000 rooms with eight
// sub-entities each (four wall faces, floor, ceiling, circumference and one
// furnishing object), numbers repeating across rooms: the growth exponent per
// size step stays near 1 because every line counts its number in a map.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesUi/JnUiRoomQntXsaExport.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"

namespace {

struct RoomXsaSession {
    BenchHostSession session{"roomxsabench", L"ZevaQuantitiesUi"};
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase(true, true)};
    RoomXsaSession() {
        need(db->setInsunits(6));
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    ~RoomXsaSession() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

RoomXsaSession& roomSession() {
    static RoomXsaSession s;
    return s;
}

QzQntSubEntityData face(short kind, QzQuantitiesData& record, unsigned number) {
    record.mainIds.Add(number);
    record.styleName = L"Standard";
    QzQntSubEntityData e;
    e.setType(kind == zeva::kRoomWalls        ? QzQntEntityType::kWall
              : kind == zeva::kRoomOutline    ? QzQntEntityType::kPolyline
              : kind == zeva::kRoomFurnishing ? QzQntEntityType::kBlock
                                              : QzQntEntityType::kSlab);
    e.setRoomObjType(kind);
    e.setSurface(L"Putz");
    e.setQuantities(&record);
    return e;
}

JnDbQntRoomCalculationData takeOff(int rooms) {
    QzArray<QzQntRoomData> list;
    QzArray<JnDbQntRoomCalculationData::QzQntRoomSelectionData> entries;
    list.SetSize(0, rooms);
    for (int r = 0; r < rooms; ++r) {
        QzQntRoomData room;
        for (int w = 0; w < 4; ++w) {
            QzQntWallData wall;
            wall.area = 10 + w;
            wall.height = 2.5;
            // Neighbouring rooms share their walls' numbers.
            room.faces.Add(face(zeva::kRoomWalls, wall, static_cast<unsigned>(r * 2 + w)));
        }
        QzQntSlabData floor, ceiling;
        floor.area = ceiling.area = 20;
        room.faces.Add(face(zeva::kRoomFloorSide, floor, static_cast<unsigned>(100000 + r)));
        room.faces.Add(face(zeva::kRoomCeilingSide, ceiling, static_cast<unsigned>(200000 + r)));
        QzQntPLineData ring;
        ring.length = 18;
        room.faces.Add(face(zeva::kRoomOutline, ring, static_cast<unsigned>(300000 + r)));
        QzQntBlockData chair;
        room.faces.Add(face(zeva::kRoomFurnishing, chair, static_cast<unsigned>(400000 + r % 10)));
        list.Add(room);
        JnDbQntRoomCalculationData::QzQntRoomSelectionData entry;
        entry.text1.Format(L"%d.%02d", r / 100, r % 100);
        entry.text2 = L"Raum";
        entry.selected = true;
        entries.Add(entry);
    }
    JnDbQntRoomCalculationData data;
    data.setRooms(list);
    data.setSelection(entries);
    return data;
}

std::map<double, double> gRoomXsaSeen;

void BM_RoomXsa(benchmark::State& state) {
    (void)roomSession();
    const int count = static_cast<int>(state.range(0));
    const JnDbQntRoomCalculationData data = takeOff(count);
    double seconds = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const CString text = JnUiRoomQntXsaExport::text(data);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        benchmark::DoNotOptimize(text.GetLength());
    }
    countStepExponent(state, gRoomXsaSeen, count, runs > 0 ? seconds / runs : 0);
    state.counters["lines"] = 8.0 * count;
    state.SetComplexityN(count);
}

BENCHMARK(BM_RoomXsa)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {100, 1000, 10000}, 100);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
});

} // namespace

BENCHMARK_MAIN();
