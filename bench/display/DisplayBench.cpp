// Touch outlines between two faceted bodies, and wall bodies with openings.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "BenchSetup.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGePlane.h"
#include "qelarch/QelDbWall.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelprofile/QelGeProfile.h"

namespace {

// Two curved walls side by side (radius 5 and 5.4, width 0.4): their faceted
// outer and inner sides touch face by face.
void twoCurvedWalls(Volumod::Body& a, Volumod::Body& b) {
    QelDbWall w1, w2;
    need(w1.set(KvGePoint3d(5, 0, 0), KvGePoint3d(-5, 0, 0), 0.4, 3.0, 1.0));
    need(w2.set(KvGePoint3d(5.4, 0, 0), KvGePoint3d(-5.4, 0, 0), 0.4, 3.0, 1.0));
    need(w1.bodyWorld(a));
    need(w2.bodyWorld(b));
}

void BM_TouchIntersectionScratchProfiles(benchmark::State& state) {
    Volumod::Body a, b;
    twoCurvedWalls(a, b);
    for (auto _ : state) {
        QzArray<KvGePlane> planes;
        QzArray<QelGeProfile*> outlines;
        need(QzDbBodyUtils::getBodyTouchIntersection(a, b, planes, outlines));
        for (int i = 0; i < outlines.GetSize(); ++i) delete outlines[i];
        benchmark::DoNotOptimize(planes.GetSize());
    }
}
BENCHMARK(BM_TouchIntersectionScratchProfiles);

// The same pairs with two fresh profiles per face pair (what the scratch profiles avoid).
void BM_TouchIntersectionFreshProfiles(benchmark::State& state) {
    Volumod::Body a, b;
    twoCurvedWalls(a, b);
    for (auto _ : state) {
        int found = 0;
        for (Volumod::Face* f = a.faceList(); f; f = f->next())
            for (Volumod::Face* g = b.faceList(); g; g = g->next()) {
                const Volumod::Plane& pg = g->plane();
                if (!f->plane().isEqual(pg) && !f->plane().isEqual(-pg)) continue;
                KvGePlane plane(KvGePoint3d(pg.point().x, pg.point().y, pg.point().z),
                                KvGeVector3d(pg.normal().x, pg.normal().y, pg.normal().z));
                std::unique_ptr<QelGeProfile> pf(new QelGeProfile()), pgp(new QelGeProfile());
                need(QzDbProfileUtils::getFaceProfile(f, plane, *pf));
                need(QzDbProfileUtils::getFaceProfile(g, plane, *pgp));
                std::unique_ptr<QelGeProfile> out(pf->intersect(*pgp));
                if (out && !out->isEmpty()) ++found;
            }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_TouchIntersectionFreshProfiles);

void BM_WallWithThreeOpeningsThroughSolidStream(benchmark::State& state) {
    KvDbDatabase db(true, true);
    kvdbHostApplicationServices()->setWorkingDatabase(&db);
    need(QelDispRepManager::ensureDefaultDisplaySystem(&db));
    KvDbBlockTableRecord* ms = nullptr;
    need(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite));
    QelDbWall* wall = new QelDbWall();
    need(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(12, 0, 0), 0.3, 2.5));
    KvDbObjectId wallId;
    need(ms->appendKvDbEntity(wallId, wall));
    for (int i = 0; i < 3; ++i) {
        QelDbOpening* op = new QelDbOpening();
        need(op->setSize(1.0, 1.2));
        need(ms->appendKvDbEntity(op));
        need(op->anchorTo(wall, 1.0 + 4.0 * i, 0.9));
        op->close();
    }
    wall->close();
    ms->close();
    for (auto _ : state) {
        Volumod::Body body;
        benchmark::DoNotOptimize(QzDbBodyUtils::getBody(wallId, body, false));
    }
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
}
BENCHMARK(BM_WallWithThreeOpeningsThroughSolidStream);

} // namespace

BENCHMARK_MAIN();
