// Reveal areas through wall records, as a calculation run asks for them: N walls of two
// plies (0.24 and 0.06), each with two plain openings 1.20 x 1.30 whose anchors carry an
// opening end-cap style, the body cache on, flags 0x10 | 0x20 only. BM_RevealAreas should
// grow linearly (exponent about 1); BM_RevealModelerWork does per opening only the modeler
// work strictly needed (the components less the opening's cutter, the shape prism halved
// twice), so the ratio of the two times per opening is the adapter's overhead.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchSetup.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfReveals.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelOpenShape.h"
#include "volumod/Body.h"

namespace {

struct Walls {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase(true, true)};
    std::vector<KvDbObjectId> walls;

    explicit Walls(int n) {
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        need(db->setInsunits(6));
        KvDbObjectId styleId, endcaps;
        need(QelDbStyle::create(db.get(), QelDbWallStyle::desc(), L"Zweischalig", styleId));
        need(QelDbOpeningEndcapStyle::create(db.get(), L"Leibung", endcaps));
        QelDbWallStyle* style = nullptr;
        need(kvdbOpenObject(style, styleId, KvDb::kForWrite));
        need(style->setWallComponents(
            {{L"Mauerwerk", 0.24, -0.09, 0, L"Kalksandstein"}, {L"Putz", 0.06, -0.15, 0, L"Kalkputz"}}));
        need(style->downgradeOpen());
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
        for (int i = 0; i < n; ++i) {
            auto* wall = new QelDbWall;
            need(wall->set({0, 2.0 * i, 0}, {6, 2.0 * i, 0}, 0.30, 2.75));
            KvDbObjectId id;
            need(ms->appendKvDbEntity(id, wall));
            need(wall->applyStyle(style));
            for (double offset : {1.0, 3.5}) {
                auto* opening = new QelDbOpening;
                need(opening->setSize(1.2, 1.3));
                KvDbObjectId openingId;
                need(ms->appendKvDbEntity(openingId, opening));
                need(opening->anchorTo(wall, offset, 0.9));
                QelDbAnchor* anchor = nullptr;
                need(opening->openAnchor(anchor, KvDb::kForWrite));
                if (auto* toWall = QelDbAnchorOpeningToWall::cast(anchor)) toWall->setEndcapOverride(endcaps);
                opening->closeAnchor(anchor);
                opening->close();
            }
            wall->close();
            walls.push_back(id);
        }
        ms->close();
        style->close();
    }
    ~Walls() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

void BM_RevealAreas(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Walls scene(n);
    ZevaIfWall* adapter = ZevaIfWall::instance();
    double reveals = 0.0;
    for (auto _ : state) {
        adapter->setBodyCacheActive(true, true);
        reveals = 0.0;
        for (const KvDbObjectId& id : scene.walls) {
            KvDbObjectPointer<QelDbWall> wall(id, KvDb::kForRead);
            adapter->setObject(wall.object());
            QzQuantitiesData* record = nullptr;
            if (adapter->getQuantities(0x10 | 0x20, 0, record, true, QzArray<uint16_t>()) == Korv::eOk) {
                const auto* w = static_cast<QzQntWallData*>(record);
                reveals += w->innerReveals + w->outerReveals;
            }
            delete record;
        }
        adapter->setObject(nullptr);
        adapter->setBodyCacheActive(false, true);
        benchmark::DoNotOptimize(reveals);
    }
    // Two openings of a 5.0 m lining through a 0.30 m wall per wall.
    if (reveals < n * 2 * 1.5 * 0.999) state.SkipWithError("the reveals were not measured");
    state.SetComplexityN(n);
}

void BM_RevealModelerWork(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Walls scene(n);
    double volume = 0.0;
    for (auto _ : state) {
        volume = 0.0;
        for (const KvDbObjectId& id : scene.walls) {
            KvDbObjectPointer<QelDbWall> wall(id, KvDb::kForRead);
            for (const KvDbObjectId& openingId : wall->openings()) {
                KvDbObjectPointer<QelDbOpeningBase> opening(openingId, KvDb::kForRead);
                KvArray<void*> bodies;
                Volumod::Body cutter, shape;
                if (wall->getComponentBodies(bodies, true, false, false, false, false, false, false) != Korv::eOk ||
                    wall->openingCutter(opening, cutter) != Korv::eOk)
                    continue;
                for (int k = 0; k < bodies.length(); ++k) {
                    std::unique_ptr<Volumod::Body> b(static_cast<Volumod::Body*>(bodies[k]));
                    if (b == nullptr) continue;
                    *b -= cutter;
                    volume += b->volume();
                }
                if (QelOpenShape(0, opening->width(), opening->height(), 0, 0, 0).body(0.6, shape) != Korv::eOk)
                    continue;
                for (double side : {1.0, -1.0}) {
                    Volumod::Body half(shape);
                    half.section(Volumod::Plane(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(0, side, 0)));
                    volume += half.volume();
                }
            }
        }
        benchmark::DoNotOptimize(volume);
    }
    state.SetComplexityN(n);
}

} // namespace

int main(int argc, char** argv) {
    for (auto* b : {benchmark::RegisterBenchmark("BM_RevealAreas", BM_RevealAreas),
                    benchmark::RegisterBenchmark("BM_RevealModelerWork", BM_RevealModelerWork)}) {
        addSizes(b, {100, 316, 1000, 3162}, 316);
        b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
