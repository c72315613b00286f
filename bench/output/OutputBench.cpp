// The quantity output on records built directly. Walls: N two-ply walls with a
// door each, either in 20 groups of equal walls or all distinct (each its own
// length), written as the "_Walls" branch. Rooms: N area rooms in G room groups,
// each with one circumference part, written as the circumference branch.
// Slabs, doors and blocks: N records in 20 groups of like ones, written as their
// branch.
// Counter "exponent": growth of the time against N from the previous size
// (1 is linear). Under the test runner (KORVEX_TEST) only the small sizes run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "BenchModelSpace.h"
#include "BenchSetup.h"
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaQuantitiesDb/JnDbQntOutputRoomCalcManagerImp.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {

struct Output : JnDbQntOutputRoomCalcManagerImp {};

struct Drawing {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase(true, true)};
    Drawing() {
        ZevaDbAreaRoom::rxInit();
        ZevaDbRoomGroup::rxInit();
        ZevaDbVarsAreasQuantities::rxInit();
        ZevaDbAreaRoomGroupStyle::rxInit();
        ZevaDictAreaRoomGroupStyle::rxInit();
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    ~Drawing() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
    KvDbObjectId add(KvDbEntity* e) { return appendToModelSpace(*db, e); }
};

QzQntWallPlyData ply(const wchar_t* name, double width, double length) {
    QzQntWallPlyData p;
    p.componentName = name;
    p.width = width;
    p.length = length;
    p.height = 2.5;
    p.area = length * 2.5;
    p.volume = p.area * width;
    return p;
}

QzQntEntityData wall(unsigned id, double length) {
    QzQntWallData q;
    q.mainIds.Add(id);
    q.story = L"EG";
    q.styleName = L"Aussenwand";
    q.length = length;
    q.plies.Add(ply(L"Kern", 0.175, length));
    q.plies.Add(ply(L"Dämmung", 0.1, length));
    QzQntEntityData e;
    e.setType(QzQntEntityType::kWall);
    e.setQuantities(&q);
    QzQntSubAreaData main;
    main.setQuantities(&q);
    e.addSubArea(main);
    QzQntDoorData door;
    door.mainIds.Add(id + 1000000);
    door.width = 0.885;
    door.height = 2.01;
    for (double w : {0.175, 0.1}) {
        door.plyAreas.Add(0.885 * 2.01);
        door.plyVolumes.Add(0.885 * 2.01 * w);
    }
    QzQntSubAreaData cut;
    cut.setType(1);
    cut.setSubEntity(zeva::kSubAreaDoor);
    cut.setQuantities(&door);
    e.addSubArea(cut);
    return e;
}

/// Records the time per run under `key` of one benchmark's table and reports the growth from `previous`.
void growth(benchmark::State& state, std::map<long, double>& seconds, long key, long previous, double perRun) {
    seconds[key] = perRun;
    if (seconds.count(previous) != 0)
        state.counters["exponent"] = std::log(perRun / seconds[previous]) / std::log(10.0);
}

void BM_WallOutput(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool grouped = state.range(1) != 0;
    Drawing drawing;
    QzArray<QzQntEntityData> records;
    for (int i = 0; i < n; ++i)
        records.Add(wall(static_cast<unsigned>(i + 1), grouped ? 5.0 + i % 20 : 5.0 + 0.01 * i));
    Output out;
    const QzQntEntityType code = QzQntEntityType::kWall;
    int elements = 0, runs = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        QzAttrNode node;
        bool wp = false;
        need(out.outputEntityQuantities(records, &code, &node, &wp));
        elements = node.childCount() != 0 ? node.child(0)->getNode()->childCount() : 0;
        ++runs;
    }
    const double perRun = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
    if (elements != (grouped ? std::min(n, 20) : n)) state.SkipWithError("wrong number of elements");
    state.counters["elements"] = elements;
    static std::map<long, double> seconds;
    growth(state, seconds, n * 10L + (grouped ? 1 : 0), (n / 10) * 10L + (grouped ? 1 : 0), perRun);
}

QelGeProfile square(double x) {
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& p : {KvGePoint2d(x, 0), KvGePoint2d(x + 4, 0), KvGePoint2d(x + 4, 3), KvGePoint2d(x, 3)})
        pts.append(p);
    QelGeProfile profile;
    need(profile.appendRing(QelGeRing(pts, KvArray<double>())));
    return profile;
}

void BM_RoomOutput(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), groups = static_cast<int>(state.range(1));
    Drawing drawing;
    JnDbQntRoomCalculationData data;
    QzArray<QzQntRoomData> rooms;
    std::vector<QzArray<JnDbAreaRoomGroupData::SubRoom>> members(static_cast<size_t>(groups));
    for (int i = 0; i < n; ++i) {
        auto* room = new ZevaDbAreaRoom;
        room->setProfile(square(5.0 * i));
        const KvDbObjectId id = drawing.add(room);
        JnDbAreaRoomGroupData::SubRoom m;
        m.roomId = id;
        m.handle = id.handle();
        members[static_cast<size_t>(i % groups)].Add(m);
        QzQntPLineData outline;
        outline.mainIds.Add(static_cast<unsigned>(i + 1));
        outline.length = 14.0;
        QzQntSubEntityData part;
        part.setType(QzQntEntityType::kPolyline);
        part.setRoomObjType(zeva::kRoomOutline);
        part.setQuantities(&outline);
        QzQntRoomData r;
        r.room = QzDbObjectId(id, KvDbHandle(), QzArray<KvDbHandle>());
        r.faces.Add(part);
        rooms.Add(r);
    }
    for (const auto& list : members) {
        auto* g = new ZevaDbRoomGroup;
        g->setSubRooms(list);
        drawing.add(g);
    }
    data.setRooms(rooms);
    Output out;
    int groupNodes = 0, runs = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        QzAttrNode node;
        need(out.outputRoomObject(data, 4, &node));
        groupNodes = node.childCount();
        ++runs;
    }
    const double perRun = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
    if (groupNodes != std::min(n, groups)) state.SkipWithError("wrong number of groups");
    state.counters["groups"] = groupNodes;
    static std::map<long, double> seconds;
    growth(state, seconds, n * 1000L + groups, (n / 10) * 1000L + groups, perRun);
}

/// Record i of N like parts of the type in 20 groups: the group decides the size.
QzQntEntityData likePart(QzQntEntityType type, unsigned id, int group) {
    QzQntEntityData e;
    e.setType(type);
    const double size = 1000.0 + 10.0 * group;
    if (type == QzQntEntityType::kSlab) {
        QzQntSlabData q;
        q.mainIds.Add(id);
        q.story = L"EG";
        q.styleName = L"Decke";
        QzQntSlabPlyData ply;
        ply.componentName = L"Beton";
        ply.thickness = 200;
        ply.surface = size * 5000.0;
        ply.volume = ply.surface * 200.0;
        q.plies.Add(ply);
        q.plies.Add(ply);
        e.setQuantities(&q);
        QzQntSubAreaData main;
        main.setQuantities(&q);
        e.addSubArea(main);
    } else if (type == QzQntEntityType::kDoor) {
        QzQntDoorData q;
        q.mainIds.Add(id);
        q.story = L"EG";
        q.styleName = L"Tür";
        q.width = size;
        q.height = 2200;
        q.area = size * 2200.0;
        e.setQuantities(&q);
    } else {
        QzQntBlockData q;
        q.mainIds.Add(id);
        q.description = L"Tisch";
        q.attValues.Format(L"%d", group);
        e.setQuantities(&q);
    }
    return e;
}

void BM_PartOutput(benchmark::State& state, QzQntEntityType type) {
    const int n = static_cast<int>(state.range(0));
    Drawing drawing;
    QzArray<QzQntEntityData> records;
    for (int i = 0; i < n; ++i) records.Add(likePart(type, static_cast<unsigned>(i + 1), i % 20));
    Output out;
    int elements = 0, runs = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        QzAttrNode node;
        bool wp = false;
        need(out.outputEntityQuantities(records, &type, &node, &wp));
        // Blocks hang under the type node, the others under their story.
        elements = type == QzQntEntityType::kBlock
                       ? node.childCount()
                       : (node.childCount() != 0 ? node.child(0)->getNode()->childCount() : 0);
        ++runs;
    }
    const double perRun = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
    if (elements != std::min(n, 20)) state.SkipWithError("wrong number of elements");
    state.counters["elements"] = elements;
    static std::map<QzQntEntityType, std::map<double, double>> seen;
    countStepExponent(state, seen[type], n, perRun);
}

} // namespace

int main(int argc, char** argv) {
    const bool smoke = std::getenv("KORVEX_TEST") != nullptr;
    const long walls = smoke ? 100 : 10000, roomsMax = smoke ? 10 : 1000;
    auto* w = benchmark::RegisterBenchmark("BM_WallOutput", BM_WallOutput);
    for (long n = 100; n <= walls; n *= 10)
        for (long grouped : {1L, 0L}) w->Args({n, grouped});
    w->Unit(benchmark::kMillisecond)->Iterations(1);
    auto* r = benchmark::RegisterBenchmark("BM_RoomOutput", BM_RoomOutput);
    for (long groups : {1L, 10L, 100L})
        for (long n = 10; n <= roomsMax; n *= 10) r->Args({n, groups});
    r->Unit(benchmark::kMillisecond)->Iterations(smoke ? 1 : 3);
    for (const auto& part : {std::make_pair("BM_SlabOutput", QzQntEntityType::kSlab),
                             std::make_pair("BM_DoorOutput", QzQntEntityType::kDoor),
                             std::make_pair("BM_BlockOutput", QzQntEntityType::kBlock)}) {
        auto* p = benchmark::RegisterBenchmark(part.first, BM_PartOutput, part.second);
        addSizes(p, {100, 316, 1000, 3162, 10000}, 316);
        p->Unit(benchmark::kMillisecond)->Iterations(smoke ? 1 : 3);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
