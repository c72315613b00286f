// The area-evaluation XML output of generated evaluations: n rooms (100 to 3,162) in
// room groups of 10, every group chosen. Counters: "exponent" the growth of collection
// plus writing against the number of rooms from the previous size, "openMs" the time
// of opening every room and reading its profile alone, and "overOpen" the ratio of the
// whole output to that.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaAreasUi/JnUiXMLOutput.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvbase/WinPath.h"
#include "kvcom/objbase.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelprofile/QelGeRing.h"

namespace {

QelGeProfile roomBox(double x, double y) {
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& p : {KvGePoint2d(x, y), KvGePoint2d(x + 4, y), KvGePoint2d(x + 4, y + 3),
                                 KvGePoint2d(x, y + 3)})
        pts.append(p);
    QelGeProfile profile;
    need(profile.appendRing(QelGeRing(pts)));
    return profile;
}

// n rooms on one story in groups of ten; the evaluation lists the groups.
struct Evaluation {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase(true, true)};
    std::vector<KvDbObjectId> rooms;
    QzArray<AreaEvalData> groups;
    explicit Evaluation(int n) {
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        need(db->setInsunits(6));
        const int type = static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
        QzArray<JnDbAreaRoomGroupData::SubRoom> members;
        for (int k = 0; k < n; ++k) {
            auto* r = new ZevaDbAreaRoom;
            r->setProfile(roomBox((k % 50) * 5.0, (k / 50) * 4.0));
            CString number;
            number.Format(L"R%d", k);
            r->setRoomNumber(number.GetString());
            r->setCollectionType(static_cast<ZevaDbAreaRoom::CollectionType>(type));
            need(r->setLevel(L"EG"));
            KvDbObjectId id;
            need(ms->appendKvDbEntity(id, r));
            r->close();
            rooms.push_back(id);
            JnDbAreaRoomGroupData::SubRoom m;
            m.roomId = id;
            m.handle = id.handle();
            members.Add(m);
            if (members.GetSize() == 10 || k == n - 1) {
                auto* g = new ZevaDbRoomGroup;
                g->setSubRooms(members);
                need(g->setLevel(L"EG"));
                KvDbObjectId gid;
                need(ms->appendKvDbEntity(gid, g));
                g->close();
                AreaEvalData e;
                e.objectId = gid;
                e.handle = gid.handle();
                e.level = L"EG";
                groups.Add(e);
                members.RemoveAll();
            }
        }
        ms->close();
    }
    ~Evaluation() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

std::map<double, double>& secondsPerOutput() {
    static std::map<double, double> m;
    return m;
}

void BM_AreaEvaluationXml(benchmark::State& state) {
    static BenchHostSession session("areaxmlbench", L"ZevaAreasUi");
    const int n = static_cast<int>(state.range(0));
    Evaluation evaluation(n);
    CoInitialize(nullptr);
    const std::wstring file = kv::WinPath::toWindows(session.dir.path + "/bench_Fla.xml");
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        CString path(file.c_str());
        JnUiXMLOutput out(&path, 0, QzArray<AreaEvalData>(), evaluation.groups, QzArray<VolumeEvalData>(),
                          QzArray<VolumeEvalData>());
        if (out.write() != 0) state.SkipWithError("the file was not written");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double perOutput = seconds / static_cast<double>(state.iterations());
    // Opening every room and reading its profile, the least any output must do.
    const auto t0 = std::chrono::steady_clock::now();
    double area = 0;
    for (const KvDbObjectId& id : evaluation.rooms) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, id, KvDb::kForRead) != Korv::eOk) continue;
        area += room->profile().area();
        room->close();
    }
    const double open = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(area);
    CoUninitialize();
    state.counters["openMs"] = open * 1000.0;
    state.counters["overOpen"] = open > 0 ? perOutput / open : 0.0;
    countStepExponent(state, secondsPerOutput(), n, perOutput);
}

BENCHMARK(BM_AreaEvaluationXml)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {100, 316, 1000, 3162}, 100);
    b->Unit(benchmark::kMillisecond)->Iterations(1);
});

} // namespace

BENCHMARK_MAIN();
