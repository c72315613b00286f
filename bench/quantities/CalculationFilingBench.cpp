// Filing round trip of a stored building-part calculation: N building parts,
// each with one filed entity and one sub-area, written to the host's memory
// filer and read back into a second record, N from 100 to 10,000 (the test
// run stops at 316). The work per part should not grow with N (exponent about 1).
#include <benchmark/benchmark.h>

#include "BenchSetup.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"

namespace {

void fill(ZevaDbQntBpCalculation& calc, int n) {
    QzArray<ZevaQntEntity> entities;
    KvArray<KvDbObjectId> ids, xrefIds;
    QzArray<KvDbHandle> handles, xrefHandles;
    QzArray<QzArray<KvDbHandle>> paths;
    // Sized once, as the calculation service hands over its lists.
    entities.SetSize(0, n);
    handles.SetSize(0, n);
    xrefHandles.SetSize(0, n);
    paths.SetSize(0, n);
    for (int i = 0; i < n; ++i) {
        ZevaQntEntity e;
        e.setSingleMainId(static_cast<unsigned>(i + 1));
        e.setName(L"Wand");
        ZevaQntSubArea s;
        QzArray<double> values;
        values.Add(4.0 + i);
        values.Add(11.0);
        s.setValues(values);
        s.setEntityHandle(KvDbHandle(static_cast<unsigned long long>(0x100 + i)));
        QzArray<ZevaQntSubArea> subs;
        subs.Add(s);
        e.setSubAreaArray(subs);
        entities.Add(e);
        ids.append(KvDbObjectId());
        xrefIds.append(KvDbObjectId());
        handles.Add(KvDbHandle(static_cast<unsigned long long>(0x100 + i)));
        xrefHandles.Add(KvDbHandle());
        paths.Add(QzArray<KvDbHandle>());
    }
    calc.setEntityArray(entities);
    calc.setBpIdArray(ids);
    calc.setBpXRefIdArray(xrefIds);
    calc.setBpHandles(handles);
    calc.setBpXRefHandles(xrefHandles);
    calc.setBpRefPathArray(paths);
}

void BM_BpCalculationFilingRoundTrip(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ZevaDbQntCalculation::rxInit();
    ZevaDbQntBpCalculation::rxInit();
    kvrxBuildClassHierarchy();
    ZevaDbQntBpCalculation source;
    fill(source, n);
    ZevaDbQntBpCalculation target;
    for (auto _ : state) {
        // The host's copy through its memory filer: dwgOutFields, then dwgInFields.
        need(static_cast<KvDbObject&>(target).KvDbObject::copyFrom(&source));
        benchmark::DoNotOptimize(target.entityArray().GetSize());
    }
    if (target.entityArray().GetSize() != n || target.bpHandles().GetSize() != n)
        state.SkipWithError("parts were lost");
    state.SetComplexityN(n);
}
BENCHMARK(BM_BpCalculationFilingRoundTrip)->Apply([](benchmark::internal::Benchmark* b) {
    registerPartCountSeries({b});
});

} // namespace

BENCHMARK_MAIN();
