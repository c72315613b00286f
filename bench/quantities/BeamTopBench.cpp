// The top of beams on which slabs rest, as a calculation run asks for it: N beams
// 0.20 x 0.40 x 5.00, each under its own slab, the body cache on. Each beam tests every
// slab of the drawing; the slabs' extents, kept for the run, pass over the slabs far from
// it, so the time per beam should grow little with N (exponent near 1, not 2).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchSetup.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfStructure.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelprofile/QelGeRing.h"

namespace {

struct Beams {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase(true, true)};
    std::vector<KvDbObjectId> beams;

    explicit Beams(int n) {
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        need(db->setInsunits(6));
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
        for (int i = 0; i < n; ++i) {
            const double x = 8.0 * i;
            auto* beam = new QelsDbMember;
            need(beam->set({x, 1, 2.3}, {x + 5, 1, 2.3}, QelsDbMember::kBeam));
            need(beam->setSection(0.2, 0.4));
            KvDbObjectId id;
            need(ms->appendKvDbEntity(id, beam));
            beam->close();
            beams.push_back(id);
            auto* slab = new QelDbSlab;
            KvArray<KvGePoint2d> pts;
            for (const KvGePoint2d& p :
                 {KvGePoint2d(x - 1, -1), KvGePoint2d(x + 6, -1), KvGePoint2d(x + 6, 3), KvGePoint2d(x - 1, 3)})
                pts.append(p);
            QelGeProfile outline;
            need(outline.appendRing(QelGeRing(pts)));
            need(slab->setOutline(outline));
            need(slab->setThickness(0.2));
            need(slab->setLocation({0, 0, 2.5}));
            KvDbObjectId slabId;
            need(ms->appendKvDbEntity(slabId, slab));
            slab->close();
        }
        ms->close();
    }
    ~Beams() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

void BM_BeamTops(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Beams scene(n);
    ZevaIfStructure* adapter = ZevaIfStructure::instance();
    double top = 0.0;
    for (auto _ : state) {
        adapter->setBodyCacheActive(true, true);
        top = 0.0;
        for (const KvDbObjectId& id : scene.beams) {
            KvDbObjectPointer<QelsDbMember> beam(id, KvDb::kForRead);
            adapter->setObject(beam.object());
            QzQuantitiesData* record = nullptr;
            if (adapter->getQuantities(0x100000, 0, record, QzDbObjectId(), true, false, QzArray<uint16_t>()) ==
                Korv::eOk)
                top += static_cast<QzQntBeamData*>(record)->upperFace;
            delete record;
        }
        adapter->setObject(nullptr);
        adapter->setBodyCacheActive(false, true);
        benchmark::DoNotOptimize(top);
    }
    if (top < n * 0.999) state.SkipWithError("the beams' tops were not measured");
    state.SetComplexityN(n);
}

BENCHMARK(BM_BeamTops)->RangeMultiplier(10)->Range(10, 1000)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
