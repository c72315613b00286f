// The grid for 100 to 10,000 rows of 20 columns: filling the cells, painting
// a window of fixed size (its cost follows the visible rows), fitting the
// columns; and flushing report tables of the same sizes into a sink.
#include <benchmark/benchmark.h>

#include <memory>

#include "ZevaBaseUi/QzUiGridCtrl.h"
#include "ZevaBaseUi/QzUiTTable.h"
#include "kvwin/headless.h"
#include "kvwin/windows.h"

namespace {

constexpr int kColumns = 20;

void fill(QzUiGridCtrl& grid, int rows) {
    grid.setRowCount(rows + 1, false);
    grid.setColumnCount(kColumns, false);
    grid.setFixedRowCount(1);
    CString text;
    for (int row = 0; row <= rows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            text.Format(L"%d/%d", row, col);
            grid.setItemText(QzCellID(row, col), text);
        }
}

// A grid window of 800 x 600 pixels under a hidden top-level window.
struct Window {
    Window() {
        parent.CreateEx(0, L"STATIC", L"", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0);
        grid = std::make_unique<QzUiGridCtrl>(CString(), 0, 0, 0, 0, CString(), true);
        grid->Create(CRect(0, 0, 800, 600), &parent, 1, WS_CHILD | WS_VISIBLE);
    }
    ~Window() {
        grid.reset();
        parent.DestroyWindow();
    }
    CWnd parent;
    std::unique_ptr<QzUiGridCtrl> grid;
};

void BM_Fill(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QzUiGridCtrl grid(CString(), 0, 0, 0, 0, CString(), true);
        fill(grid, rows);
        benchmark::DoNotOptimize(grid.rows());
    }
    state.SetComplexityN(rows);
}

void BM_Paint(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Window window;
    fill(*window.grid, rows);
    window.grid->resetScrollBars();
    for (auto _ : state) {
        const kvwin::Image image = kvwin::snapshot(window.grid->GetSafeHwnd());
        benchmark::DoNotOptimize(image.width);
    }
    state.SetComplexityN(rows);
}

void BM_ExpandColumnsToFit(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Window window;
    fill(*window.grid, rows);
    for (auto _ : state) {
        window.grid->expandColumnsToFit();
        benchmark::DoNotOptimize(window.grid->columnWidth(0));
    }
    state.SetComplexityN(rows);
}

class CountingSink : public QzUiTOutputImpl {
public:
    bool writeValue(const QzUiTPosition&, const QzUiTPosition&, VARIANT value, double, bool, bool) override {
        _variant_t owned;
        owned.Attach(value);
        ++calls;
        return true;
    }
    bool writeCell(const QzUiTPosition&, const QzUiTPosition&, QzUiTCell&) override {
        ++calls;
        return true;
    }
    bool writeBorderAround(const QzUiTPosition&, const QzUiTPosition&) override {
        ++calls;
        return true;
    }
    long calls = 0;
};

void BM_TableFlush(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    QzUiTTable table(L"Räume");
    CString label;
    for (int col = 0; col < kColumns; ++col) {
        label.Format(L"C%d", col);
        table.addColumn(new QzUiTSimpleColumn(label, label));
    }
    for (int row = 0; row < rows; ++row) {
        label.Format(L"R%d", row);
        auto* line = new QzUiTSimpleRow(label, &table, L"C0", nullptr);
        for (int col = 1; col < kColumns; ++col) {
            CString column;
            column.Format(L"C%d", col);
            QzUiTCell cell;
            cell.setValue(_variant_t(row * 0.5 + col));
            line->addCell(column, cell);
        }
        table.addRow(line);
    }
    for (auto _ : state) {
        CountingSink sink;
        table.flush(sink);
        benchmark::DoNotOptimize(sink.calls);
    }
    state.SetComplexityN(rows);
}

} // namespace

BENCHMARK(BM_Fill)->RangeMultiplier(10)->Range(100, 10000)->Complexity();
BENCHMARK(BM_Paint)->RangeMultiplier(10)->Range(100, 10000)->Complexity();
BENCHMARK(BM_ExpandColumnsToFit)->RangeMultiplier(10)->Range(100, 10000)->Complexity();
BENCHMARK(BM_TableFlush)->RangeMultiplier(10)->Range(100, 10000)->Complexity();
BENCHMARK_MAIN();
