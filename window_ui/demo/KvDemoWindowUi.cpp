// Sample module of the main job: WINDOWUISHOW prints, for every window of the current
// drawing, its handle, the reveal it shows (through the window service) and the custom blocks of
// its model display properties, for every window assembly its style and size, then how many
// polylines of window projections the drawing holds and the priority every member style keeps.
// WINDOWUISTYLE prints the components of the window-assembly style it is given by name.
#include <cwchar>

#include "ZevaBaseDb/JnDbWindowManager.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaWindowDb/JnDbAssemblyStyleData.h"
#include "ZevaWindowDb/JnDbAssemblyStyleManager.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxApp.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDict.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

int customBlocks(KvDbDatabase* db, const KvDbObject* window) {
    const KvDbObjectId rep = QelDispRepManager::getDispRep(db, QelDbDispRepWindowModel::desc());
    KvDbObjectId props;
    QelDbDispProps* p = nullptr;
    if (qeldisplay::getOverride(window, rep, props) != Korv::eOk ||
        kvdbOpenObject(p, props, KvDb::kForRead) != Korv::eOk)
        return 0;
    const int n = p->numCustomBlocks();
    p->close();
    return n;
}

std::wstring styleNameOf(KvDbDatabase* db, KvRxClass* styleClass, const KvDbObjectId& style) {
    std::wstring name;
    if (style.isNull() ||
        QelDict(qelarch::styleDictionaryName(styleClass), styleClass, db).nameOf(style, name) != Korv::eOk)
        return L"<none>";
    return name;
}

// Member styles keep their priority with the priorities module.
void showMemberStylePriorities(KvDbDatabase* db) {
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    QelDict styles(qelarch::styleDictionaryName(QelsDbMemberStyle::desc()), QelsDbMemberStyle::desc(), db);
    if (styles.getNameList(names, ids) != Korv::eOk) return;
    ZevaIfPriorities* priorities = queryIfPriorities();
    for (int i = 0; i < ids.length() && i < static_cast<int>(names.size()); ++i) {
        if (priorities == nullptr) {
            kvutPrintf(L"Member style %ls: no priorities service\n", names[i].c_str());
            continue;
        }
        kvutPrintf(L"Member style %ls: priority %u\n", names[i].c_str(),
                   static_cast<unsigned>(priorities->objPriority(ids[i])));
    }
}

void show() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTableRecord* ms = nullptr;
    if (db == nullptr || kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return;
    const KvDbObjectIdArray ids = ms->entityIds();
    ms->close();
    int projectionLines = 0;
    JnDbWindowManager& service = JnDbWindowManager::instance();
    for (int i = 0; i < ids.length(); ++i) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        if (QelDbWindow::cast(e) != nullptr) {
            wchar_t handle[32] = {0};
            ids[i].handle().getIntoAsciiBuffer(handle, 32);
            const int blocks = customBlocks(db, e);
            e->close();
            KvDbObjectIdArray one;
            one.append(ids[i]);
            JnDbRevealsData r;
            if (service.getRevealsDataOfSelection(one, r))
                kvutPrintf(L"Window %ls: reveal quoin %d bevel %d finish %d sides %d, B %.4f, C %.4f, D %.4f; "
                           L"custom blocks %d\n",
                           handle, static_cast<int>(r.quoin), static_cast<int>(r.bevel), static_cast<int>(r.finish),
                           static_cast<int>(r.side), r.distance2, r.distance3, r.distance4, blocks);
            else kvutPrintf(L"Window %ls: no reveal; custom blocks %d\n", handle, blocks);
            continue;
        }
        if (auto* assembly = QelDbWindowAssembly::cast(e)) {
            wchar_t handle[32] = {0};
            ids[i].handle().getIntoAsciiBuffer(handle, 32);
            const KvDbObjectId style = assembly->styleId();
            const double width = assembly->width(), height = assembly->height();
            e->close();
            kvutPrintf(L"Window assembly %ls: style %ls, %.3f x %.3f\n", handle,
                       styleNameOf(db, QelDbWindowAssemblyStyle::desc(), style).c_str(), width, height);
            continue;
        }
        JnDbFreeMuntinsData tag;
        if (KvDbPolyline::cast(e) != nullptr && service.readFreeMuntinsData(e, tag) == Korv::eOk) ++projectionLines;
        e->close();
    }
    kvutPrintf(L"Window projection polylines: %d\n", projectionLines);
    showMemberStylePriorities(db);
}

// One line per style: its kind, size and, for each component, its kind, width and height or
// parapet, as the window plug-in reads them.
void showAssemblyStyle() {
    wchar_t name[256] = {0};
    if (kvedGetString(1, L"\nWindow-assembly style: ", name, 256) != RTNORM) return;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    const KvDbObjectId style = db == nullptr ? KvDbObjectId()
                                             : QelDict(qelarch::styleDictionaryName(QelDbWindowAssemblyStyle::desc()),
                                                       QelDbWindowAssemblyStyle::desc(), db)
                                                   .getAt(name);
    if (style.isNull()) {
        kvutPrintf(L"Assembly style %ls: not in the drawing\n", name);
        return;
    }
    JnDbAssemblyStyleManager& styles = JnDbAssemblyStyleManager::instance();
    JnDbAssemblyStyleData record;
    if (styles.getStyleData(style, record) != Korv::eOk) {
        kvutPrintf(L"Assembly style %ls: not readable\n", name);
        return;
    }
    std::wstring parts;
    int count = 0;
    for (INT_PTR i = 0; i < record.getInfills().GetSize(); ++i) {
        const JnDbAssemblyStyleInfillData& part = record.getInfills()[i];
        if (part.getType() == JnDbAssemblyStyleInfillData::kNone) continue;
        wchar_t one[128] = {0};
        std::swprintf(one, 128, L"%ls%ls %.3f x %.3f on %.3f", count == 0 ? L"" : L", ",
                      part.getType() == JnDbAssemblyStyleInfillData::kDoor ? L"door" : L"window", part.getWidth(),
                      part.getHeight(), part.getParapet());
        parts += one;
        ++count;
    }
    kvutPrintf(L"Assembly style %ls: %ls, %.3f x %.3f, %d component(s): %ls\n", name,
               styles.isParametricStyle(style) ? L"parametric" : L"standard", record.getWidth(), record.getHeight(),
               count, parts.c_str());
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        if (KvEdCommandStack::instance().addCommand(L"KVDEMOWINDOWUI", L"WINDOWUISHOW", L"WINDOWUISHOW", KvEd::kModal,
                                                    &show) != Korv::eOk ||
            KvEdCommandStack::instance().addCommand(L"KVDEMOWINDOWUI", L"WINDOWUISTYLE", L"WINDOWUISTYLE", KvEd::kModal,
                                                    &showAssemblyStyle) != Korv::eOk)
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(L"KVDEMOWINDOWUI"); // a group already gone is removed
    }
    return KvRx::kRetOK;
}
