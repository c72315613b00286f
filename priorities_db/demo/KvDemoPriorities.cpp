// Sample module of the main job: PRIOSHOW prints the priorities module's demand-load record, the
// 1:50 display configuration of the current drawing with its direction entries, the three 1:50
// display sets with their descriptions, the number of scale copies of the module's
// representations and the version history of the drawing's priorities settings. PRIONAMES prints
// the keys of the drawing's display sets and configurations.
#include <string>

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaPrioritiesDb/ZevaDbVarsPriorities.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesRx.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxApp.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

std::wstring setName(const KvDbObjectId& id) {
    QelDbDispRepSet* set = nullptr;
    if (id.isNull() || kvdbOpenObject(set, id, KvDb::kForRead) != Korv::eOk) return L"(none)";
    const std::wstring name = set->name();
    set->close();
    return L"\"" + name + L"\"";
}

// Entries of "QEL_DISP_REPS" whose key names a scale copy of the module's representations.
int scaleCopies(KvDbDatabase* db) {
    KvDbDictionary* nod = nullptr;
    if (db->getNamedObjectsDictionary(nod, KvDb::kForRead) != Korv::eOk) return 0;
    KvDbObject* obj = nullptr;
    const Korv::ErrorStatus es = nod->getAt(L"QEL_DISP_REPS", obj, KvDb::kForRead);
    nod->close();
    if (es != Korv::eOk) return 0;
    int n = 0;
    const std::wstring model = L"$" + zp::moduleText(8224) + L" 1-", plan = L"$" + zp::moduleText(8223) + L" 1-";
    if (auto* reps = KvDbDictionary::cast(obj)) {
        KvDbDictionaryIterator* it = reps->newIterator();
        for (; !it->done(); it->next()) {
            const std::wstring key = it->name();
            if (key.find(model) != std::wstring::npos || key.find(plan) != std::wstring::npos) ++n;
        }
        delete it;
    }
    obj->close();
    return n;
}

void show() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) {
        kvutPrintf(L"PRIOSHOW: no drawing.\n");
        return;
    }
    KorvAppInfo info(L"ZevaPrioritiesDb", nullptr);
    if (info.readFromRegistry() == KorvAppInfo::eOk)
        kvutPrintf(L"Demand load: %ls, reasons %d\n", info.appName(), static_cast<int>(info.loadReason()));
    const std::wstring configName = zp::moduleText(8242) + L" 1-50";
    QelDbDispRepConfig* config = nullptr;
    if (kvdbOpenObject(config, QelDispRepManager::getConfiguration(db, configName.c_str()), KvDb::kForRead) ==
        Korv::eOk) {
        kvutPrintf(L"Configuration \"%ls\": \"%ls\", cut plane %.1f, limits %.1f and %.1f, default set %ls\n",
                   config->name().c_str(), config->description().c_str(), config->cutPlaneHeight(),
                   config->upperDisplayLimit(), config->lowerDisplayLimit(), setName(config->defaultSet()).c_str());
        for (int i = 0; i < config->numViewDirections(); ++i) {
            KvGeVector3d dir;
            KvDbObjectId set;
            if (config->getViewDirection(i, dir, set) != Korv::eOk) continue;
            kvutPrintf(L"  view %d: %ls\n", QelDbDispRepConfig::viewDirectionCode(dir), setName(set).c_str());
        }
        config->close();
    } else {
        kvutPrintf(L"Configuration \"%ls\": none\n", configName.c_str());
    }
    for (unsigned id : {8238u, 8234u, 8237u}) {
        const std::wstring name = zp::moduleText(id) + L" 1-50";
        QelDbDispRepSet* set = nullptr;
        if (kvdbOpenObject(set, QelDispRepManager::getDisplaySet(db, name.c_str()), KvDb::kForRead) != Korv::eOk) {
            kvutPrintf(L"Display set \"%ls\": none\n", name.c_str());
            continue;
        }
        kvutPrintf(L"Display set \"%ls\": \"%ls\"\n", name.c_str(), set->description().c_str());
        set->close();
    }
    kvutPrintf(L"Scale copies: %d\n", scaleCopies(db));
    ZevaDbVarsPriorities* vars = ZevaDbVarsPriorities::get(KvDb::kForRead, db);
    if (vars == nullptr) {
        kvutPrintf(L"Priorities settings: none\n");
        return;
    }
    QzArray<QzVarsVersionData> history;
    vars->getVersionHistory(history);
    vars->close();
    kvutPrintf(L"Priorities settings history: %d entry(ies)\n", static_cast<int>(history.GetSize()));
    for (INT_PTR i = 0; i < history.GetSize(); ++i) {
        const QzVarsVersionData& e = history[i];
        kvutPrintf(L"  %ls %ls %ls %ls %ls %ls\n", e.symbolicVersion.GetString(), e.majorVersion.GetString(),
                   e.minorVersion.GetString(), e.buildNumber.GetString(), e.patchNumber.GetString(),
                   e.comment.GetString());
    }
}

// The keys of the drawing's display sets and configurations, in key order.
void names() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbDictionary* nod = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(nod, KvDb::kForRead) != Korv::eOk) {
        kvutPrintf(L"PRIONAMES: no drawing.\n");
        return;
    }
    for (const wchar_t* key : {L"QEL_DISP_REP_SETS", L"QEL_DISP_REP_CONFIGURATIONS"}) {
        KvDbObject* obj = nullptr;
        if (nod->getAt(key, obj, KvDb::kForRead) != Korv::eOk) continue;
        std::wstring line;
        if (auto* dict = KvDbDictionary::cast(obj)) {
            KvDbDictionaryIterator* it = dict->newIterator();
            for (; !it->done(); it->next()) line += (line.empty() ? L"\"" : L", \"") + std::wstring(it->name()) + L"\"";
            delete it;
        }
        obj->close();
        kvutPrintf(L"%ls: %ls\n", key, line.c_str());
    }
    nod->close();
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        if (KvEdCommandStack::instance().addCommand(L"KVDEMOPRIORITIES", L"PRIOSHOW", L"PRIOSHOW", KvEd::kModal,
                                                    &show) != Korv::eOk ||
            KvEdCommandStack::instance().addCommand(L"KVDEMOPRIORITIES", L"PRIONAMES", L"PRIONAMES", KvEd::kModal,
                                                    &names) != Korv::eOk)
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(L"KVDEMOPRIORITIES");  // a group gone is as good as removed
    }
    return KvRx::kRetOK;
}
