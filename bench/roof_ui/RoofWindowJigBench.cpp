// The roof-window placement's drag: 1000 cursor samples per iteration through the jig in free
// placement (depth, snapping onto the roof, the record applied to the preview) over the sample house's hip roof
// and over a roof of 64 faces; and, for comparison, the roof-window service calls one sample
// strictly needs (the roof's face profile, its cut at the window's height, applying the record
// to the preview). Counter "perSample" is the time of one sample; "overService" the jig's
// sample over the bare service calls.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "BenchHost.h"
#include "ZevaRoofDb/JnDbRoofWindowData.h"
#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "ZevaRoofDb/ZevaDbAnchorWindowToRoof.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofUi/QzUiJigPromptRW.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbRoof.h"
#include "qelprofile/QelGeProfile.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {

constexpr int kSamples = 1000;
constexpr double kPi = 3.14159265358979323846;

struct JigSession {
    BenchHostSession base{"roofwindowjigbench", L"ZevaRoofUi"};
    std::unique_ptr<KvDbDatabase> db;
    KvDbObjectId house, polygon;
    JigSession() {
        db = std::make_unique<KvDbDatabase>(true, true);
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        (void)db->setInsunits(6);
        house = addRoof({{-0.15, -0.15}, {10.15, -0.15}, {10.15, 8.15}, {-0.15, 8.15}});
        std::vector<KvGePoint2d> ring;
        for (int i = 0; i < 64; ++i)
            ring.emplace_back(30 + 6 * std::cos(2 * kPi * i / 64), 6 * std::sin(2 * kPi * i / 64));
        polygon = addRoof(ring);
    }
    ~JigSession() {
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
    }
    KvDbObjectId addRoof(const std::vector<KvGePoint2d>& outline) {
        auto* roof = new QelDbRoof;
        std::vector<QelRoofEdge> edges(outline.size());
        for (auto& e : edges) e.slope = 30.0 * kPi / 180.0;
        KvDbBlockTableRecord* space = nullptr;
        KvDbObjectId id;
        if (roof->set(outline, edges, 2.5) != Korv::eOk ||
            kvdbOpenObject(space, db->modelSpaceId(), KvDb::kForWrite) != Korv::eOk) {
            delete roof;
            throw std::runtime_error("the roof was refused");
        }
        if (space->appendKvDbEntity(id, roof) != Korv::eOk) delete roof;
        else roof->close();
        space->close();
        return id;
    }
};

JigSession& session() {
    static JigSession s;
    return s;
}

// Cursor samples along a line over the roof's lower faces.
KvGePoint3d samplePoint(int i, bool house) {
    const double t = static_cast<double>(i % 100) / 100.0;
    return house ? KvGePoint3d(1.0 + 8.0 * t, 0.8 + 0.01 * (i / 100), 0) : KvGePoint3d(26 + 8 * t, -5, 0);
}

double serviceSeconds[2] = {0.0, 0.0};

void BM_ServiceCallsPerSample(benchmark::State& state) {
    JigSession& s = session();
    const bool house = state.range(0) == 0;
    const KvDbObjectId roofId = house ? s.house : s.polygon;
    JnDbRoofWindowManager& windows = JnDbRoofWindowManager::instance();
    JnDbRoofWindowData data;
    data.setMasterRoofId(roofId);
    data.setWidth(1.1);
    data.setHeight(1.1);
    data.setParapetDist(1.0);
    ZevaDbRoofWindow* preview = nullptr;
    if (windows.createEntity(data, preview) != Korv::eOk || preview == nullptr) {
        state.SkipWithError("no preview window");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kSamples; ++i) {
            QelDbGeo* roof = nullptr;
            if (kvdbOpenObject(roof, roofId, KvDb::kForRead) != Korv::eOk) continue;
            QelGeProfile faces;
            ZevaDbAnchorWindowToRoof::faceProfiles(roof, faces);
            KvGePoint3d p = samplePoint(i, house);
            (void)windows.getNearestRoofEdgePoint(roof, windows.getEaveElevation(roof, 1.0), p);
            roof->close();
            data.setPosition(KvGePoint2d(p.x, p.y));
            (void)windows.applyEntityData(preview, data);
            benchmark::DoNotOptimize(faces.numRings());
        }
        serviceSeconds[house ? 0 : 1] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kSamples;
    }
    delete preview;
    state.counters["perSample"] = serviceSeconds[house ? 0 : 1];
}

void BM_JigDragSamples(benchmark::State& state) {
    JigSession& s = session();
    const bool house = state.range(0) == 0;
    kvcore::InputQueue& queue = kvcore::InputQueue::instance();
    double perSample = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        queue.clear();
        KvEdCommandStack::Scope running(L"ZEVA_ROOFWINDOW");
        auto jig = std::make_unique<QzUiJigPromptRW>();
        // Free placement: every sample asks for the face profile, as the service calls do.
        jig->data().setFree(true);
        queue.pick(house ? s.house : s.polygon, samplePoint(0, house));
        for (int i = 0; i < kSamples; ++i) queue.sample(samplePoint(i, house));
        queue.enter();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(jig->doPrompt());
        perSample = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kSamples;
        state.PauseTiming();
        jig.reset();
        queue.clear();
        state.ResumeTiming();
    }
    state.counters["perSample"] = perSample;
    const double service = serviceSeconds[house ? 0 : 1];
    if (service > 0.0) state.counters["overService"] = perSample / service;
}

} // namespace

BENCHMARK(BM_ServiceCallsPerSample)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JigDragSamples)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
