// The 2D conversion of a drawing into a DXF file (mode 3): n walls of one style, each with an
// opening. The time per wall should not grow with n; "overStream" is the conversion's time over
// one plain stream drawing of the same objects, so the job's own work shows beside the drawing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaUtilUi/ZevaUiConversionJob.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

BenchHostSession& session() {
    static BenchHostSession s("utiluiconversionbench", L"ZevaUtilUi");
    return s;
}

bool runScript(const std::string& text) {
    const std::string path = session().dir.path + "/conversion.kvs";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    return session().host->runScript(path);
}

// n walls 6 m long, 2 m apart, with a door-sized opening each, in the working drawing.
void addWalls(KvDbDatabase* db, int n) {
    need(db->setInsunits(6));
    KvDbObjectId styleId;
    need(QelDbStyle::create(db, QelDbWallStyle::desc(), L"Mauerwerk", styleId));
    QelDbWallStyle* style = nullptr;
    need(kvdbOpenObject(style, styleId, KvDb::kForWrite));
    need(style->setWallComponents({{L"Mauerwerk", 0.24, -0.12, 0, L"Kalksandstein"}}));
    need(style->downgradeOpen());
    KvDbBlockTableRecord* ms = nullptr;
    need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
    for (int i = 0; i < n; ++i) {
        auto* wall = new QelDbWall;
        need(wall->set({0, 2.0 * i, 0}, {6, 2.0 * i, 0}, 0.24, 2.75));
        KvDbObjectId id;
        need(ms->appendKvDbEntity(id, wall));
        need(wall->applyStyle(style));
        auto* opening = new QelDbOpening;
        need(opening->setSize(1.0, 2.0));
        KvDbObjectId openingId;
        need(ms->appendKvDbEntity(openingId, opening));
        need(opening->anchorTo(wall, 2.0, 0.0));
        opening->close();
        wall->close();
    }
    ms->close();
    style->close();
}

// One plain drawing of every model-space object through the host stream.
double plainStreamSeconds(KvDbDatabase* db) {
    const auto start = std::chrono::steady_clock::now();
    QelStreamKorv stream;
    KvDbBlockTableRecord* ms = nullptr;
    need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead));
    KvDbBlockTableRecordIterator* it = nullptr;
    need(ms->newIterator(it));
    for (; !it->done(); it->step()) {
        KvDbEntity* entity = nullptr;
        if (it->getEntity(entity, KvDb::kForRead) != Korv::eOk) continue;
        stream.stream(entity);
        entity->close();
    }
    delete it;
    ms->close();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ConversionToDxf(benchmark::State& state) {
    session();
    static std::map<double, double> seen;
    const int n = static_cast<int>(state.range(0));
    if (!runScript("@new\n")) {
        state.SkipWithError("no drawing");
        return;
    }
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    addWalls(db, n);
    QelDispRepManager::setCurrentViewDirection(KvGeVector3d::kZAxis);
    const std::wstring target = L"C:\\conversion.dxf";
    double seconds = 0, stream = 0;
    for (auto _ : state) {
        ZevaUiConversionJob job(3);
        job.settings.mode = 3;
        job.settings.saveFormat = 13;
        job.settings.fileName = CString(target.c_str());
        job.outputKind = ZevaUiConversionJob::kDxfOrSelection;
        ZevaUiConversionJob::resetClassSets();
        const auto start = std::chrono::steady_clock::now();
        const Korv::ErrorStatus es = job.runToFile();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (es != Korv::eOk) {
            state.SkipWithError("the conversion failed");
            break;
        }
        state.PauseTiming();
        stream += plainStreamSeconds(db);
        state.ResumeTiming();
    }
    (void)runScript("@close\n");
    const double iterations = static_cast<double>(state.iterations());
    countStepExponent(state, seen, static_cast<double>(n), seconds / iterations);
    state.counters["overStream"] = stream > 0 ? seconds / stream : 0;
    state.SetComplexityN(n);
}

// The test run measures the two smaller sizes only.
const bool kRegistered = [] {
    auto* b = benchmark::RegisterBenchmark("BM_ConversionToDxf", BM_ConversionToDxf);
    addSizes(b, {100, 316, 1000, 3162, 10000}, 316);
    b->Iterations(3)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
