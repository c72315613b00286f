// The DIN 277 net-floor-area form of generated evaluations: n rooms (100 to 3,162)
// on one story in room groups of 10, every group chosen. Counters: "exponent" the
// growth of collection plus writing against the number of rooms from the previous
// size, "collectMs" the collection alone (the output's construction), "writeMs" the
// run that fills the workbook, and "xlOverCollect" the ratio of the time spent in
// the spreadsheet application's writing to the collection.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "GroupedRoomsSetup.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiExcelAutomation.h"
#include "ZevaAreasUi/JnUiNFADin277Output.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvbase/WinPath.h"
#include "kvcom/dispatch.h"
#include "kvcom/objbase.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelprofile/QelGeRing.h"
#include "xlauto/xlauto.h"

namespace {

// A template with the two sheets of the drawing's edition and their markers.
std::wstring nfaBenchTemplate(const std::string& folder) {
    const JnXl::Ref app = JnXl::attachApplication();
    if (!app) throw std::runtime_error("no spreadsheet application");
    const _variant_t books = kvcom::invokeByName(app.get(), L"Workbooks", DISPATCH_PROPERTYGET);
    const _variant_t book = kvcom::invokeByName(books.pdispVal, L"Add", DISPATCH_METHOD);
    const _variant_t sheets = kvcom::invokeByName(book.pdispVal, L"Sheets", DISPATCH_PROPERTYGET);
    const bool edition2016 = ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType() == 2;
    for (int i = 0; i < 2; ++i) {
        const _variant_t sheet =
            i == 0 ? kvcom::invokeByName(sheets.pdispVal, L"Item", DISPATCH_PROPERTYGET, {_variant_t(1)})
                   : kvcom::invokeByName(sheets.pdispVal, L"Add", DISPATCH_METHOD);
        const unsigned id = edition2016 ? 8065 + i : 8017 + i;
        JnUiExcelAutomation::rename(sheet.pdispVal, zeva::areas::text(id));
        JnUiExcelAutomation::putText(sheet.pdispVal, L"A3", zeva::areas::text(8003));
    }
    const std::wstring path = kv::WinPath::toWindows(folder + "/nfa.xlt");
    kvcom::invokeByName(book.pdispVal, L"SaveAs", DISPATCH_METHOD, {_variant_t(path.c_str())});
    kvcom::invokeByName(book.pdispVal, L"Close", DISPATCH_METHOD, {_variant_t(false)});
    return path;
}

std::map<double, double>& nfaSecondsPerOutput() {
    static std::map<double, double> m;
    return m;
}

void BM_NetFloorAreaForm(benchmark::State& state) {
    static BenchHostSession session("nfaformbench", L"ZevaAreasUi");
    const int n = static_cast<int>(state.range(0));
    GroupedRooms evaluation(n, [](ZevaDbAreaRoom& room, int k) {
        room.setUsageType(k % 3 == 0 ? L"NUF 1" : L"NUF 2");
        room.setSector(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType() == 2 ? L'R' : L'a');
    });
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite)) {
        vars->setIncludeSketch(false);
        vars->close();
    }
    CoInitialize(nullptr);
    xlauto::registerServer();
    const std::wstring path = nfaBenchTemplate(session.dir.path);
    double collect = 0, write = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        JnUiNFADin277Output out(path.c_str(), L"", QzArray<AreaEvalData>(), evaluation.groups, nullptr);
        const auto t1 = std::chrono::steady_clock::now();
        out.run();
        const auto t2 = std::chrono::steady_clock::now();
        if (out.rows().GetSize() != n) state.SkipWithError("rooms were lost");
        collect += std::chrono::duration<double>(t1 - t0).count();
        write += std::chrono::duration<double>(t2 - t1).count();
    }
    xlauto::quitAll();
    CoUninitialize();
    const double iterations = static_cast<double>(state.iterations());
    state.counters["collectMs"] = collect / iterations * 1000.0;
    state.counters["writeMs"] = write / iterations * 1000.0;
    state.counters["xlOverCollect"] = collect > 0 ? write / collect : 0.0;
    countStepExponent(state, nfaSecondsPerOutput(), n, (collect + write) / iterations);
}

BENCHMARK(BM_NetFloorAreaForm)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {100, 316, 1000, 3162}, 100);
    b->Unit(benchmark::kMillisecond)->Iterations(1);
});

} // namespace

BENCHMARK_MAIN();
