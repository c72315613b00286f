// Regenerating the plan of n room groups of two members each: every group's
// stamp, kept frame and connection lines. One iteration draws every group once
// (after a first pass that keeps the members' frames). "exponent" is the growth
// against the previous size (1 linear).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "BenchSetup.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbAreasGroupingManager.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelStreamKorv.h"
#include "qelprofile/QelGeRing.h"

namespace {

void registerClasses() {
    ZevaDbVarsAreasQuantities::rxInit();
    ZevaDbAreaRoom::rxInit();
    ZevaDbRoomGroup::rxInit();
    ZevaDbGlobalAreasRecord::rxInit();
    ZevaDbAreasGroupingManager::rxInit();
    ZevaDbDispPropsRoomGroup::rxInit();
    ZevaDbDispRepAreaRoomGroup::rxInit();
    kvrxBuildClassHierarchy();
}

QelGeRing box(double x0, double y0, double x1, double y1) {
    KvArray<KvGePoint2d> p;
    for (const KvGePoint2d& q : {KvGePoint2d(x0, y1), KvGePoint2d(x1, y1), KvGePoint2d(x1, y0), KvGePoint2d(x0, y0)})
        p.append(q);
    return QelGeRing(p);
}

std::map<double, double>& secondsPerPass() {
    static std::map<double, double> m;
    return m;
}

void BM_RegenerateGroups(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    registerClasses();
    auto db = std::make_unique<KvDbDatabase>(true, true);
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    need(db->setInsunits(6));
    need(JnDbAreaRoomManager::instance().createGlobalAreasRecord());
    ZevaDbGlobalAreasRecord* record = nullptr;
    need(JnDbAreaRoomGroupManager::instance().openGlobalAreasRecord(record, KvDb::kForWrite, db.get()));
    record->setRoomGroupInfo(true);
    record->close();
    std::vector<KvDbObjectId> groups;
    KvDbBlockTableRecord* ms = nullptr;
    need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
    std::vector<std::pair<KvDbObjectId, QelGeRing>> frames;
    for (int g = 0; g < n; ++g) {
        const double x = 20.0 * g;
        QzArray<JnDbAreaRoomGroupData::SubRoom> members;
        for (int m = 0; m < 2; ++m) {
            auto* room = new ZevaDbAreaRoom;
            KvDbObjectId id;
            need(ms->appendKvDbEntity(id, room));
            room->close();
            JnDbAreaRoomGroupData::SubRoom member;
            member.roomId = id;
            members.Add(member);
            frames.emplace_back(id, box(x + 6 * m, 0, x + 6 * m + 2, 1));
        }
        auto* group = new ZevaDbRoomGroup;
        group->setRoomGroupNumber(L"G");
        group->setDescription(L"Wohnung");
        group->setStartPoint(KvGePoint2d(x + 3, 6));
        group->setSubRooms(members);
        KvDbObjectId id;
        need(ms->appendKvDbEntity(id, group));
        group->close();
        groups.push_back(id);
    }
    ms->close();
    ZevaDbAreasGroupingManager* groupings = nullptr;
    need(JnDbAreaRoomGroupManager::instance().openGroupingManager(groupings, KvDb::kForWrite));
    for (const auto& f : frames) groupings->setGrouping(f.first, KvDbObjectId(), QzArray<KvDbHandle>(), f.second);
    groupings->close();
    ZevaDbDispRepAreaRoomGroup rep;
    std::unique_ptr<QelDbDispProps> props(rep.createNewDispProps());
    QelStreamExtent stream;
    auto pass = [&] {
        for (const KvDbObjectId& id : groups) {
            ZevaDbRoomGroup* group = nullptr;
            need(ZevaDbRoomGroup::open(group, id, KvDb::kForRead));
            rep.draw(group, &stream, props.get());
            group->close();
        }
    };
    pass();
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        pass();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    const double perPass = seconds / static_cast<double>(state.iterations());
    state.counters["groups"] = n;
    state.counters["perGroupMs"] = 1000.0 * perPass / n;
    countStepExponent(state, secondsPerPass(), n, perPass);
    state.SetComplexityN(n);
}

} // namespace

int main(int argc, char** argv) {
    auto* b = benchmark::RegisterBenchmark("BM_RegenerateGroups", BM_RegenerateGroups);
    addSizes(b, {10, 30, 100, 300, 1000}, 100);
    b->Complexity()->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
