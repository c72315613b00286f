// The roof-window sheet's 3D preview: `updatePreview` after a change, 100 changes per
// iteration, inside the sheet opened through the UI driver; and, for comparison, the roof-window
// manager making the temporary preview window and removing it with its temporary style.
// Counter "perPreview" is the time of one rebuild; "overBare" the rebuild over the bare cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "BenchHost.h"
#include "ZevaBaseDb/QzDbFillingStyleData.h"
#include "ZevaRoofDb/JnDbRoofWindowData.h"
#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofUi/JnUiRWMainPage.h"
#include "ZevaRoofUi/JnUiRWPreviewGroup.h"
#include "ZevaRoofUi/JnUiRWPropertySheet.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvui/UiDriver.h"
#include "qelarch/QelAssemblyStyleDicts.h"

namespace {

constexpr int kChanges = 100;

struct PreviewSession {
    BenchHostSession base{"roofuipreviewbench", L"ZevaRoofUi"};
    std::unique_ptr<KvDbDatabase> db;
    JnDbRoofWindowData record;
    PreviewSession() {
        db = std::make_unique<KvDbDatabase>(true, true);
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        (void)db->setInsunits(4);
        QelDictWindowStyle styles(db.get());
        (void)styles.openDictionary();
        record.setStyleId(styles.standardEntryId());
        record.setWidth(780);
        record.setHeight(1400);
        record.setParapetDist(900);
    }
    ~PreviewSession() {
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
    }
};

PreviewSession& session() {
    static PreviewSession s;
    return s;
}

double bareSeconds = 0.0;

void BM_CreatePreviewEntityAndRemoveStyle(benchmark::State& state) {
    PreviewSession& s = session();
    QzDbFillingStyleData style;
    style.styleName = L"Standard";
    (void)JnDbRoofWindowManager::instance().getWindowStyleData(style);
    double seconds = 0.0;
    long made = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        KvDbObjectId styleId;
        ZevaDbRoofWindow* window = JnDbRoofWindowManager::instance().createPreviewEntity(
            s.record, style, nullptr, nullptr, nullptr, CString(), nullptr, styleId);
        if (window != nullptr) {
            ++made;
            (void)window->erase();
            window->close();
        }
        QelDictWindowStyle styles(s.db.get());
        KvDbObjectId dictId;
        KvDbDictionary* dict = nullptr;
        if (!styleId.isNull() && styles.dictionaryId(dictId) == Korv::eOk &&
            kvdbOpenObject(dict, dictId, KvDb::kForWrite) == Korv::eOk) {
            (void)dict->remove(styleId);
            dict->close();
            KvDbObject* made = nullptr;
            if (kvdbOpenObject(made, styleId, KvDb::kForWrite) == Korv::eOk) {
                (void)made->erase();
                made->close();
            }
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (made == 0) state.SkipWithError("no preview window was made");
    bareSeconds = state.iterations() > 0 ? seconds / static_cast<double>(state.iterations()) : 0.0;
}

void BM_UpdatePreviewAfterAChange(benchmark::State& state) {
    PreviewSession& s = session();
    for (auto _ : state) {
        double seconds = 0.0;
        bool built = false;
        JnUiRWPropertySheet sheet(nullptr, 0);
        sheet.setData(s.record, QzDbMaterialData());
        kvui::UiDriver::instance().expectDialog({L"ZevaRoofUi", 1022}, [&](kvui::DialogDriver& dialog) {
            JnUiRWPreviewGroup* group = sheet.previewGroup();
            auto* grid = dynamic_cast<JnUiRWMainGrid*>(sheet.getProperty(JnUiRWMainPage::kGrid));
            if (group != nullptr && grid != nullptr) {
                const int before = group->previewsBuilt();
                const auto start = std::chrono::steady_clock::now();
                for (int i = 0; i < kChanges; ++i) {
                    JnUiGridSizeData value = grid->getVal();
                    value.size.width = 700.0 + i;
                    grid->setVal(value);
                    group->updatePreview();
                }
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                built = group->previewsBuilt() - before == kChanges;
            }
            dialog.cancel();
        });
        (void)sheet.DoModal();
        if (!built) state.SkipWithError("the previews were not built");
        state.SetIterationTime(seconds);
        state.counters["perPreview"] = seconds / kChanges;
        if (bareSeconds > 0.0) state.counters["overBare"] = seconds / kChanges / bareSeconds;
    }
}

} // namespace

BENCHMARK(BM_CreatePreviewEntityAndRemoveStyle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdatePreviewAfterAChange)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
