// The building-part workbook: a door sheet, a wall-ply sheet and a slab sheet of
// 100 to 10,000 records in 20 styles, the writer and the flush into a worksheet
// of the host's spreadsheet application. Counters: the growth exponent per size
// step, and the ratio of the sink's time to writing each written cell's value
// with the two automation calls it strictly needs (its range and its value).
// The room workbook: 10 to 1,000 rooms in 1 to 100 groups through the wall and
// floor writers and the summary (room records found by their key).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaQuantitiesDb/QzAttrNode.h"
#include "ZevaQuantitiesUi/JnUiBPQOutput.h"
#include "ZevaQuantitiesUi/JnUiRoomOutput.h"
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

std::unique_ptr<QzAttrNode> slabs(int count) {
    std::unique_ptr<QzAttrNode> root(node(L"_Slabs", _variant_t(L"")));
    QzAttrNode* story = node(L"_Story", _variant_t(L"EG"));
    root->addChild(story);
    for (int i = 0; i < count; ++i) {
        QzAttrNode* slab = node(L"_Style", _variant_t(style(i).c_str()));
        slab->addChild(leaf(L"_Number", _variant_t(1L)));
        for (int p = 0; p < 3; ++p) {
            QzAttrNode* ply = node(L"_Ply", _variant_t(p == 0 ? L"Beton" : p == 1 ? L"Estrich" : L"Belag"));
            QzAttrNode* sa = node(L"_SubArea", _variant_t(L"Fläche"));
            sa->addChild(leaf(L"_PlyIndex", _variant_t(short(p))));
            sa->addChild(leaf(L"_ID", _variant_t(std::to_wstring(i + 1).c_str())));
            sa->addChild(leaf(L"_Thickness", _variant_t(0.2)));
            sa->addChild(leaf(L"_Surface", _variant_t(20.0)));
            sa->addChild(leaf(L"_Volume", _variant_t(4.0)));
            sa->addChild(leaf(L"_SideArea", _variant_t(3.6)));
            ply->addChild(sa);
            slab->addChild(ply);
        }
        story->addChild(slab);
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
            _variant_t range =
                call(other.pdispVal, L"Range", DISPATCH_PROPERTYGET, {_variant_t(ref.c_str()), vtMissing});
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
        output.writeDoorSheet(
            tree.get(), shown({L"_Story", L"_Style", L"_Number", L"_Width", L"_Height", L"_Area", L"_Circumference"}),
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

void BM_SlabSheet(benchmark::State& state) {
    static std::map<double, double> seen;
    runSheet(state, seen, 8013, [](JnUiBPQOutput& output, int count) {
        auto tree = slabs(count);
        output.writeSlabSheet(tree.get(), shown({L"_Story", L"_Style", L"_Number", L"_Ply", L"_SubArea", L"_Thickness",
                                                 L"_Surface", L"_Volume", L"_SideArea"}));
    });
}

// Rooms of `groups` groups, each with one wall entry of two materials and one floor surface.
std::unique_ptr<QzAttrNode> roomTree(const wchar_t* rootKey, int rooms, int groups, bool walls) {
    std::unique_ptr<QzAttrNode> root(node(rootKey, _variant_t(L"")));
    for (int g = 0; g < groups; ++g) {
        QzAttrNode* group = node(L"_RoomGroup", _variant_t((L"Gruppe " + std::to_wstring(g)).c_str()));
        group->addChild(leaf(L"_RoomGroupNumber", _variant_t(std::to_wstring(g + 1).c_str())));
        for (int r = g; r < rooms; r += groups) {
            QzAttrNode* room = new QzAttrNode();
            room->set(L"_Room", _variant_t((L"Raum " + std::to_wstring(r)).c_str()),
                      QzDbObjectId(KvDbObjectId::fromOldId(r + 1), KvDbHandle(), QzArray<KvDbHandle>()));
            room->addChild(leaf(L"_RoomNumber", _variant_t(std::to_wstring(r + 1).c_str())));
            QzAttrNode* item = node(walls ? L"_Style" : L"_AreaName", _variant_t(L"Fläche"));
            for (int m = 0; m < 2; ++m) {
                QzAttrNode* sa = node(L"_SubArea", _variant_t(L"T"));
                sa->addChild(
                    leaf(walls ? L"_SurfaceMaterial" : L"_FloorFinish", _variant_t(m == 0 ? L"Putz" : L"Fliese")));
                sa->addChild(leaf(L"_Operator", _variant_t(false)));
                sa->addChild(leaf(L"_VOBArea", _variant_t(true)));
                sa->addChild(leaf(L"_Area", _variant_t(10.0)));
                item->addChild(sa);
            }
            room->addChild(item);
            group->addChild(room);
        }
        root->addChild(group);
    }
    return root;
}

void BM_RoomWorkbook(benchmark::State& state) {
    static std::map<double, double> seen;
    (void)session();
    const int rooms = static_cast<int>(state.range(0));
    const int groups = std::max(1, rooms / 10);
    double seconds = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto walls = roomTree(L"_WallSurfaces", rooms, groups, true);
        auto floors = roomTree(L"_FloorSurfaces", rooms, groups, false);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        JnUiRoomOutput output(L"", true);
        output.setPrecisions(2, 2, 3);
        output.writeWallSurfaces(walls.get());
        output.writeFloorSurfaces(floors.get());
        output.buildTables();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(output.roomRecords().size());
        ++runs;
    }
    countStepExponent(state, seen, rooms, runs > 0 ? seconds / runs : 0);
    state.counters["groups"] = groups;
    state.SetComplexityN(rooms);
}

BENCHMARK(BM_DoorSheet)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {100, 316, 1000, 3162, 10000}, 316);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)->Iterations(1);
});
BENCHMARK(BM_WallPlySheet)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {100, 316, 1000, 3162, 10000}, 316);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)->Iterations(1);
});

BENCHMARK(BM_SlabSheet)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {100, 316, 1000, 3162, 10000}, 316);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)->Iterations(1);
});
BENCHMARK(BM_RoomWorkbook)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {10, 32, 100, 316, 1000}, 100);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
});

} // namespace

BENCHMARK_MAIN();
