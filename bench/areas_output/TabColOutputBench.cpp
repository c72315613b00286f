// The table-column output of generated evaluations: n rooms (100 to 3,162) of five
// shapes each (the main area and four sub-areas) on one story, in room groups of 10;
// every group and every room is chosen, so each written room is looked up among
// the chosen rooms. Counters: "exponent" the growth against the number of rooms
// from the previous size, "usPerRoom" the time per room.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaAreasUi/JnOutputTabColTemplate.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiExcelAutomation.h"
#include "kvbase/WinPath.h"
#include "kvcom/dispatch.h"
#include "kvcom/objbase.h"
#include "output/GroupedRoomsSetup.h"
#include "xlauto/xlauto.h"

namespace {

// A template with the two named sheets, the drawing marker and the head marker.
std::wstring tabColBenchTemplate(const std::string& folder) {
    const JnXl::Ref app = JnXl::attachApplication();
    if (!app) throw std::runtime_error("no spreadsheet application");
    const _variant_t books = kvcom::invokeByName(app.get(), L"Workbooks", DISPATCH_PROPERTYGET);
    const _variant_t book = kvcom::invokeByName(books.pdispVal, L"Add", DISPATCH_METHOD);
    const _variant_t sheets = kvcom::invokeByName(book.pdispVal, L"Sheets", DISPATCH_PROPERTYGET);
    for (int i = 0; i < 2; ++i) {
        const _variant_t sheet =
            i == 0 ? kvcom::invokeByName(sheets.pdispVal, L"Item", DISPATCH_PROPERTYGET, {_variant_t(1)})
                   : kvcom::invokeByName(sheets.pdispVal, L"Add", DISPATCH_METHOD);
        JnUiExcelAutomation::rename(sheet.pdispVal, zeva::areas::text(8027 + i));
        JnUiExcelAutomation::putText(sheet.pdispVal, L"A2", zeva::areas::text(8003));
        JnUiExcelAutomation::putText(sheet.pdispVal, L"A5", zeva::areas::text(8005));
    }
    const std::wstring path = kv::WinPath::toWindows(folder + "/tabcol.xlt");
    kvcom::invokeByName(book.pdispVal, L"SaveAs", DISPATCH_METHOD, {_variant_t(path.c_str())});
    kvcom::invokeByName(book.pdispVal, L"Close", DISPATCH_METHOD, {_variant_t(false)});
    return path;
}

QelGeProfile tabColBenchSquare(double x, double y) {
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& p :
         {KvGePoint2d(x, y), KvGePoint2d(x + 0.5, y), KvGePoint2d(x + 0.5, y + 0.5), KvGePoint2d(x, y + 0.5)})
        pts.append(p);
    QelGeProfile profile;
    need(profile.appendRing(QelGeRing(pts)));
    return profile;
}

std::map<double, double>& tabColSecondsPerOutput() {
    static std::map<double, double> m;
    return m;
}

void BM_TableColumnOutput(benchmark::State& state) {
    static BenchHostSession session("tabcolbench", L"ZevaAreasUi");
    const int n = static_cast<int>(state.range(0));
    GroupedRooms evaluation(n, [](ZevaDbAreaRoom& room, int) {
        QzArray<JnDbAreaRoomData::SubAreaData> subs;
        for (int s = 0; s < 4; ++s) {
            JnDbAreaRoomData::SubAreaData sub;
            sub.sign = '-';
            sub.accountability = 100;
            KvGePoint2d lo, hi;
            room.profile().getExtents(lo, hi);
            sub.profile = tabColBenchSquare(lo.x + 0.2 + s * 0.8, lo.y + 0.2);
            subs.Add(sub);
        }
        room.setSubAreas(subs);
    });
    QzArray<AreaEvalData> rooms;
    for (const KvDbObjectId& id : evaluation.rooms) {
        AreaEvalData e;
        e.objectId = id;
        e.handle = id.handle();
        e.level = L"EG";
        rooms.Add(e);
    }
    CoInitialize(nullptr);
    xlauto::registerServer();
    const std::wstring path = tabColBenchTemplate(session.dir.path);
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        CString output(path.c_str());
        JnOutputTabColTemplate out(path.c_str(), &output, rooms, evaluation.groups);
        out.writeToWorkbook();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        for (INT_PTR i = 0; i < out.roomUsed().GetSize(); ++i)
            if (!out.roomUsed()[i]) state.SkipWithError("a room was not written in its group");
        xlauto::quitAll();
    }
    CoUninitialize();
    const double perOutput = seconds / static_cast<double>(state.iterations());
    state.counters["usPerRoom"] = perOutput / n * 1e6;
    countStepExponent(state, tabColSecondsPerOutput(), n, perOutput);
}

BENCHMARK(BM_TableColumnOutput)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {100, 316, 1000, 3162}, 100);
    b->Unit(benchmark::kMillisecond)->Iterations(1);
});

} // namespace

BENCHMARK_MAIN();
