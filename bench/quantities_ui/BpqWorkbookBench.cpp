// The building-part workbook: a door sheet and a wall-ply sheet of 100 to 10,000
// records in 20 styles, the writer and the flush into a worksheet of the host's
// spreadsheet application. Counters: the growth exponent per size step, and the
// ratio of the sink's time to writing each written cell's value with the two
// automation calls it strictly needs (its range and its value).
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaQuantitiesDb/QzAttrNode.h"
#include "ZevaQuantitiesUi/JnUiBPQOutput.h"
#include "ZevaQuantitiesUi/JnUiTXLOutput.h"
#include "kvcom/dispatch.h"
#include "kvcom/objbase.h"
#include "xlauto/xlauto.h"

namespace {

struct WorkbookSession {
    BenchHostSession session{"bpqworkbookbench", L"ZevaQuantitiesUi"};
    _variant_t app;
    WorkbookSession() { app = _variant_t(xlauto::createApplication(), false); }
};

WorkbookSession& session() {
    static WorkbookSession s;
    return s;
}

_variant_t call(IDispatch* target, const wchar_t* name, WORD flags, std::vector<_variant_t> args = {}) {
    return kvcom::invokeByName(target, name, flags, args);
}

QzAttrLeaf* leaf(const wchar_t* key, const _variant_t& value) {
    auto* l = new QzAttrLeaf();
    l->set(key, value, QzDbObjectId());
    return l;
}
QzAttrNode* node(const wchar_t* key, const _variant_t& value) {
    auto* n = new QzAttrNode();
    n->set(key, value, QzDbObjectId());
    return n;
}
std::wstring style(int i) { return L"Stil " + std::to_wstring(i % 20); }

std::unique_ptr<QzAttrNode> doors(int count) {
    std::unique_ptr<QzAttrNode> root(node(L"_Doors", _variant_t(L"")));
    QzAttrNode* story = node(L"_Story", _variant_t(L"EG"));
    root->addChild(story);
    for (int i = 0; i < count; ++i) {
        QzAttrNode* d = node(L"_Style", _variant_t(style(i).c_str()));
        d->addChild(leaf(L"_Number", _variant_t(1L)));
        d->addChild(leaf(L"_Width", _variant_t(0.885)));
        d->addChild(leaf(L"_Height", _variant_t(2.01)));
        d->addChild(leaf(L"_Area", _variant_t(1.78 + i % 3)));
        d->addChild(leaf(L"_Circumference", _variant_t(5.8)));
        story->addChild(d);
    }
    return root;
}

std::unique_ptr<QzAttrNode> walls(int count) {
    std::unique_ptr<QzAttrNode> root(node(L"_Walls", _variant_t(L"")));
    QzAttrNode* story = node(L"_Story", _variant_t(L"EG"));
    root->addChild(story);
    for (int i = 0; i < count; ++i) {
        QzAttrNode* w = node(L"_Style", _variant_t(style(i).c_str()));
        w->addChild(leaf(L"_Number", _variant_t(1L)));
        for (int p = 0; p < 2; ++p) {
            QzAttrNode* ply = node(L"_Ply", _variant_t(p == 0 ? L"Mauerwerk" : L"Putz"));
            for (int s = 0; s < 2; ++s) {
                QzAttrNode* sa = node(L"_SubArea", _variant_t(s == 0 ? L"Wandfläche" : L"Öffnung"));
                if (s == 0) sa->addChild(leaf(L"_PlyIndex", _variant_t(short(p))));
                sa->addChild(leaf(L"_Operator", _variant_t(s == 1)));
                sa->addChild(leaf(L"_Material", _variant_t(L"Kalk")));
                sa->addChild(leaf(L"_VOBArea", _variant_t(true)));
                sa->addChild(leaf(L"_Area", _variant_t(s == 0 ? 12.5 : 1.5)));
                sa->addChild(leaf(L"_Volume", _variant_t(s == 0 ? 2.5 : 0.3)));
                ply->addChild(sa);
            }
            w->addChild(ply);
        }
        story->addChild(w);
    }
    return root;
}

JnUiRangeInfoList shown(std::initializer_list<const wchar_t*> keys) {
    JnUiRangeInfoList list;
    for (const wchar_t* k : keys) list.push_back({k, true});
    return list;
}

// Counts what a flush writes: the cells (and titles and heads) with values.
class CountingSink : public QzUiTOutputImpl {
public:
    long cells = 0;
    bool writeValue(const QzUiTPosition&, const QzUiTPosition&, VARIANT value, double, bool, bool) override {
        VariantClear(&value);
        ++cells;
        return true;
    }
    bool writeCell(const QzUiTPosition& a, const QzUiTPosition& b, QzUiTCell& cell) override {
        return writeValue(a, b, cell.getValue().Detach(), 0, false, false);
    }
    bool writeBorderAround(const QzUiTPosition&, const QzUiTPosition&) override { return true; }
};

template <typename Write>
void runSheet(benchmark::State& state, std::map<double, double>& seen, unsigned sheetId, Write write) {
    WorkbookSession& s = session();
    const int count = static_cast<int>(state.range(0));
    double seconds = 0, baseline = 0;
    long cells = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        JnUiBPQOutput output(L"");
        output.setPrecisions(2, 2, 3);
        _variant_t books = call(s.app.pdispVal, L"Workbooks", DISPATCH_PROPERTYGET);
        _variant_t book = call(books.pdispVal, L"Add", DISPATCH_METHOD);
        _variant_t sheets = call(book.pdispVal, L"Sheets", DISPATCH_PROPERTYGET);
        _variant_t sheet = call(sheets.pdispVal, L"Item", DISPATCH_PROPERTYGET, {_variant_t(1L)});
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        write(output, count);
        JnUiSheetEntry filled;
        filled.filled = true;
        QzUiTTable* table = output.sheetTable(JnUiQuantitiesOutput::moduleText(L"ZevaQuantitiesUi", sheetId), filled);
        JnUiTXLOutput sink(sheet.pdispVal);
        table->flush(sink);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        CountingSink counter;
        table->flush(counter);
        cells = counter.cells;
        // The same number of values, each through its range and its value only.
        _variant_t other = call(sheets.pdispVal, L"Add", DISPATCH_METHOD);
        const auto base = std::chrono::steady_clock::now();
        for (long c = 0; c < cells; ++c) {
            const std::wstring ref = L"A" + std::to_wstring(c + 1);
            _variant_t range = call(other.pdispVal, L"Range", DISPATCH_PROPERTYGET, {_variant_t(ref.c_str()), vtMissing});
            call(range.pdispVal, L"Value", DISPATCH_PROPERTYPUT, {_variant_t(1.5)});
        }
        baseline += std::chrono::duration<double>(std::chrono::steady_clock::now() - base).count();
        call(book.pdispVal, L"Close", DISPATCH_METHOD, {_variant_t(false)});
        ++runs;
        state.ResumeTiming();
    }
    countStepExponent(state, seen, count, runs > 0 ? seconds / runs : 0);
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["sink_over_calls"] = baseline > 0 ? seconds / baseline : 0;
    state.SetComplexityN(count);
}

std::map<double, double> gDoors, gWalls;

void BM_DoorSheet(benchmark::State& state) {
    runSheet(state, gDoors, 8005, [](JnUiBPQOutput& output, int count) {
        auto tree = doors(count);
        output.writeDoorSheet(tree.get(), shown({L"_Story", L"_Style", L"_Number", L"_Width", L"_Height", L"_Area",
                                                 L"_Circumference"}),
                              nullptr);
    });
}

void BM_WallPlySheet(benchmark::State& state) {
    runSheet(state, gWalls, 8001, [](JnUiBPQOutput& output, int count) {
        auto tree = walls(count);
        output.writeWallSheet(tree.get(), shown({L"_Story", L"_Style", L"_Number", L"_Ply", L"_Material", L"_SubArea",
                                                 L"_Operator", L"_Area", L"_VOBArea", L"_Volume"}));
    });
}

BENCHMARK(BM_DoorSheet)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {100, 316, 1000, 3162, 10000}, 316);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)->Iterations(1);
});
BENCHMARK(BM_WallPlySheet)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {100, 316, 1000, 3162, 10000}, 316);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)->Iterations(1);
});

} // namespace

BENCHMARK_MAIN();
