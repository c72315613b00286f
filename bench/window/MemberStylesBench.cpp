// Structural-member styles: converting drawings of 10, 100 and 1000 plain single-component
// styles into regular parametric ones (the counter "exponent" is the growth from the next
// smaller size; the goal is at most 1.1), and reading a console style against the modeler work
// that reading strictly needs (its body, the cuts and the profile subtractions of the comparison).
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>

#include "BenchSetup.h"
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaWindowDb/QzDbStrManager.h"
#include "ZevaWindowDb/QzDbStrStyleManagerImp.h"
#include "ZevaWindowDb/QzStructureType.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbStyles.h"
#include "qelprofile/QelGeProfile.h"
#include "volumod/Body.h"

namespace {

// A metre drawing as the working drawing.
struct Drawing {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase()};
    Drawing() {
        need(db->setMeasurement(KvDb::kMetric));
        need(db->setInsunits(6));
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    ~Drawing() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
    void addPlainStyles(int n) {
        for (int i = 0; i < n; ++i) {
            KvDbObjectId id;
            need(QelDbStyle::create(db.get(), QelsDbMemberStyle::desc(), (L"Plain" + std::to_wstring(i)).c_str(), id));
            QelsDbMemberStyle* style = nullptr;
            need(kvdbOpenObject(style, id, KvDb::kForWrite));
            style->addMemberComponent(L"0", KvDbObjectId(), KvDbObjectId());
            style->close();
        }
    }
};

void BM_ConvertPlainStyles(benchmark::State& state) {
    static std::map<double, double> seen;
    const int n = static_cast<int>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = std::make_unique<Drawing>();
        drawing->addPlainStyles(n);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        need(QzDbStrManager::instance().convertStylesToParametric());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        drawing.reset();
        state.ResumeTiming();
    }
    countStepExponent(state, seen, n, seconds / static_cast<double>(state.iterations()));
    state.SetComplexityN(n);
}

QzDbStrStyleData consoleRecord() {
    QzDbStrStyleData data;
    data.name = L"Konsole";
    data.memberType = QzDbStructureStyleData::kConsole;
    return data;
}

void BM_ReadConsoleStyle(benchmark::State& state) {
    Drawing drawing;
    KvDbObjectId id;
    if (!QzDbStrManager::instance().getStyleId(consoleRecord(), id)) throw std::runtime_error("no console style");
    QelsDbMemberStyle* style = nullptr;
    need(kvdbOpenObject(style, id, KvDb::kForRead));
    for (auto _ : state) {
        QzDbStrStyleData data;
        need(QzDbStrManager::instance().getStyleData(style, data));
        if (data.memberType != QzDbStructureStyleData::kConsole) throw std::runtime_error("read as custom");
        benchmark::DoNotOptimize(data.components.GetSize());
    }
    style->close();
}

// What reading a console style cannot do without: the body, its cuts and the console profile,
// and for each of the seven components' two ends the two subtractions of three levels.
void BM_ConsoleModelerWork(benchmark::State& state) {
    Drawing drawing;
    QzDbStrStyleData data = consoleRecord();
    QzDbStrStyleManagerImp cuts;
    const QzTypeConsoleData& c = data.console;
    const double L = c.upperOffset + c.lowerTop + c.upperFaceHeight + 1;
    QzArray<KvGePlane> planes;
    for (double z : {0.0, c.lowerTop - c.lowerFaceHeight, c.lowerTop - c.lowerEndHeight, c.lowerTop + 1,
                     c.lowerTop + 1 + c.upperFaceHeight - c.upperEndHeight})
        planes.Add(KvGePlane(KvGePoint3d(0, 0, z), KvGeVector3d(0, 0, 1)));
    const int ends[7][2] = {{0, 0}, {1, 2}, {2, 2}, {0, 0}, {3, 4}, {4, 4}, {0, 0}};
    for (auto _ : state) {
        QzStructureType engines;
        engines.consoleData = &data.console;
        Volumod::Body body;
        KvArray<KvGePoint3d> outline;
        KvArray<double> bulges;
        need(engines.columnEngineConsole(L, body, outline, bulges));
        QzArray<QelGeProfile*> profiles;
        need(cuts.sectionProfiles(body, planes, profiles));
        need(cuts.createConsoleProfile(c.depth, c.width, c.inset, c.count, profiles[1]));
        for (const auto& e : ends)
            for (int k : {e[0], e[1]})
                for (int level = 0; level < 3; ++level) {
                    std::unique_ptr<QelGeProfile> a(profiles[k]->subtract(*profiles[k]));
                    std::unique_ptr<QelGeProfile> b(profiles[k]->subtract(*profiles[k]));
                    benchmark::DoNotOptimize(a.get());
                    benchmark::DoNotOptimize(b.get());
                }
        for (INT_PTR i = 0; i < profiles.GetSize(); ++i) delete profiles[i];
    }
}

} // namespace

BENCHMARK(BM_ConvertPlainStyles)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ReadConsoleStyle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsoleModelerWork)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
