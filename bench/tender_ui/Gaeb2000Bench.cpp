// The GAEB 2000 building-part bill for 100 to 10,000 wall records (two plies and one window
// each, every wall of its own size so that none merge). The counter "exponent" is the growth
// from the next smaller count; "writer_to_file" is the writer's time over the time the host
// file class takes to write the same bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaGaebExportUi/JnUiGaeb2000Output.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvbase/WinPath.h"
#include "kvrx/KvRxDictionary.h"
#include "mfcx/CFile.h"

namespace {

BenchHostSession& session() {
    static BenchHostSession s("gaeb2000bench", L"ZevaGaebExportUi");
    static ZevaIfAreas areas;
    // A plain areas service: the writer needs one to be there.
    if (KvRxDictionary* classes = kvrxClassDictionary())
        if (auto* holder = dynamic_cast<KvRxClass*>(classes->at(L"ZevaDbVarsAreasQuantities")))
            if (holder->queryX(ZevaIfAreas::desc()) == nullptr) (void)holder->addX(ZevaIfAreas::desc(), &areas);
    return s;
}

QzArray<QzQntEntityData> walls(int n) {
    QzArray<QzQntEntityData> records;
    for (int i = 0; i < n; ++i) {
        QzQntWallData wall;
        wall.mainIds.Add(static_cast<unsigned>(i + 1));
        wall.area = 10.0 + i;
        wall.volume = 2.0 + i * 0.2;
        wall.story = i % 2 == 0 ? L"EG" : L"OG";
        wall.styleName = i % 3 == 0 ? L"Aussenwand" : L"Innenwand";
        for (const double width : {0.24, 0.015}) {
            QzQntWallPlyData ply;
            ply.componentName = width > 0.1 ? L"Mauerwerk" : L"Putz";
            ply.width = width;
            ply.length = 4.0 + i * 0.1;
            ply.height = 2.5;
            ply.area = wall.area;
            ply.volume = wall.area * width;
            wall.plies.Add(ply);
        }
        QzQntSubAreaData part;
        part.setSubEntity(5);
        part.setPly(0);
        part.setQuantities(&wall);
        QzQntWindowData window;
        window.mainIds.Add(static_cast<unsigned>(100000 + i));
        window.width = 1.26;
        window.height = 1.51;
        window.plyAreas.Add(1.9);
        window.plyAreas.Add(1.9);
        window.plyVolumes.Add(0.45);
        window.plyVolumes.Add(0.03);
        QzQntSubAreaData filling;
        filling.setSubEntity(3);
        filling.setQuantities(&window);
        QzQntEntityData e;
        e.setType(1);
        e.setDescription(L"Wand");
        e.setQuantities(&wall);
        e.addSubArea(part);
        e.addSubArea(filling);
        records.Add(e);
    }
    return records;
}

void BM_Gaeb2000BuildingPartBill(benchmark::State& state) {
    static std::map<double, double> seen;
    session();
    const int n = static_cast<int>(state.range(0));
    const QzArray<QzQntEntityData> records = walls(n);
    double seconds = 0, fileSeconds = 0;
    for (auto _ : state) {
        JnUiGaeb2000Output writer;
        writer.mode = 2;
        writer.settings.phase = L"D81";
        writer.settings.currency = L"EUR";
        for (int row = 0; row < JnUiGaebOutputManager::kOptionRows; ++row) writer.bpRangeFlags1.Add(0xFFFFFFFFu);
        const auto begin = std::chrono::steady_clock::now();
        writer.writeBuildingParts(records, L"C:\\Gaeb\\bill.p81");
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (!writer.success) throw std::runtime_error("the bill was not written");

        // The same bytes through the host file class alone.
        std::ifstream in(kv::WinPath::toNative(L"C:\\Gaeb\\bill.p81"), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const CString text(bytes.c_str());
        const auto fileBegin = std::chrono::steady_clock::now();
        KvCFile file(L"C:\\Gaeb\\copy.p81", CFile::modeCreate | CFile::modeWrite);
        file.setEncoding(KvCFile::kAnsi);
        file.writeText(text.GetString());
        file.Close();
        fileSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - fileBegin).count();
    }
    countStepExponent(state, seen, n, seconds);
    state.counters["writer_to_file"] = fileSeconds > 0 ? seconds / fileSeconds : 0;
    state.SetComplexityN(n);
}

} // namespace

BENCHMARK(BM_Gaeb2000BuildingPartBill)
    ->Apply([](benchmark::internal::Benchmark* b) { addSizes(b, {100, 1000, 10000}, 100); })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
