// The member walk of the structure dialog manager's editStyle: after the member-style
// sheet is accepted (once per size, through the UI driver), every structural member of the
// drawing is read and the members of the edited style are updated; the walk is timed for
// 100 to 10,000 members (every other one of the edited style). Counters: "exponent" the growth against the
// number of members from the previous size, "updated" the members of the edited style.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "BenchHost.h"
#include "BenchSetup.h"
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaWindowDb/QzDbStrData.h"
#include "ZevaWindowUi/QzUiStructureDialogManager.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvui/UiDriver.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbStyles.h"

namespace {

struct WalkSession {
    BenchHostSession base{"windowuiwalkbench", L"ZevaWindowUi"};
    std::unique_ptr<KvDbDatabase> db;
    KvDbObjectId edited, other;
    int members = 0;
    WalkSession() {
        db = std::make_unique<KvDbDatabase>(true, true);
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        for (const wchar_t* name : {L"Stahl", L"Holz"}) {
            QzDbStrStyleData record;
            record.name = name;
            if (!QzUiStructureStyleManager::instance().saveStyle(record, QelsDbMemberStyle::desc()))
                throw std::runtime_error("the member styles were not made");
        }
        (void)QzUiStyleManager::instance().getStyleId(QelsDbMemberStyle::desc(), L"Stahl", edited, nullptr);
        (void)QzUiStyleManager::instance().getStyleId(QelsDbMemberStyle::desc(), L"Holz", other, nullptr);
    }
    ~WalkSession() {
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
    }
    void grow(int n) {
        KvDbBlockTableRecord* space = nullptr;
        need(kvdbOpenObject(space, db->modelSpaceId(), KvDb::kForWrite));
        for (; members < n; ++members) {
            auto* member = new QelsDbMember;
            const double x = members % 100, y = members / 100;
            need(member->set(KvGePoint3d(x, y, 0), KvGePoint3d(x, y, 3000), QelsDbMember::kColumn));
            need(member->setStyleId(members % 2 == 0 ? edited : other));
            KvDbObjectId id;
            need(space->appendKvDbEntity(id, member));
            member->close();
        }
        space->close();
    }
};

std::map<double, double>& secondsPerWalk() {
    static std::map<double, double> m;
    return m;
}

void BM_EditStyleMemberWalk(benchmark::State& state) {
    static WalkSession session;
    const int n = static_cast<int>(state.range(0));
    session.grow(n);
    // Once through the whole sheet, answered by the UI driver: the walk is the part that grows.
    kvui::UiDriver::instance().expectDialog({L"ZevaWindowUi", 11019}, [](kvui::DialogDriver& d) { d.ok(); });
    QzDbStrData member;
    if (QzUiStructureDialogManager::instance().editStyle(session.edited, member, nullptr) != Korv::eOk)
        state.SkipWithError("editStyle did not finish");
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const Korv::ErrorStatus es = QzUiStructureDialogManager::updateMembersOfStyle(session.edited, Korv::eOk);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (es != Korv::eOk) state.SkipWithError("a member of the style refused the write");
    }
    state.counters["updated"] = n / 2.0;
    countStepExponent(state, secondsPerWalk(), n, seconds / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EditStyleMemberWalk)->Apply([](benchmark::internal::Benchmark* b) {
    addSizes(b, {100, 1000, 10000}, 100);
    b->Unit(benchmark::kMillisecond)->Iterations(3);
});

} // namespace
BENCHMARK_MAIN();
