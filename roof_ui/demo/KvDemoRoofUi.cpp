// Sample-only commands of the roof plug-in's dialogs (no product module):
// ROOFWINDOWPLACE puts a roof window into the north face of the sample house's hip roof through
// the roof-window manager, with two window styles that offer standard sizes, for the modify
// command to open the roof-window property sheet on. ROOFWINDOWSHEETSHOW prints the drawing's
// roof windows, the standard sizes of their styles and the recently used styles the sheet stored.
// ROOFPLACEDSHOW prints the roof windows and the number of dormers the placing commands left,
// the surface resolutions and the drawing's window styles. ROOFWINDOWSTYLERENAME files a window
// style under a new name, as a user renames a style in the host's style manager. ROOFUISHOW prints
// the surface tabulation and each dormer's roof with its volume.
#include <cwchar>
#include <string>
#include <vector>

#include "ZevaBaseDb/QzDbFillingStyleData.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaRoofDb/JnDbRoofWindowData.h"
#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofUi/JnUiRWPropertySheet.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxApp.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbRoof.h"
#include "qelbase/QelDbQueries.h"

namespace {

// The two styles of the sample, in metres: the small one the window starts with, the large one
// the script changes to.
struct SampleStyle {
    const wchar_t* name;
    std::initializer_list<QelStandardSize> sizes;
};
const SampleStyle kSmall{L"Dachfenster 78", {{0.78, 1.40, 0.0, 0.0}, {0.94, 1.60, 0.0, 0.0}}};
const SampleStyle kLarge{L"Dachfenster 114", {{1.14, 1.40, 0.0, 0.0}, {1.34, 1.60, 0.0, 0.0}}};
const KvGePoint2d kPosition(6.0, 7.0);

std::wstring handle(const KvDbObjectId& id) { return id.isNull() ? L"(none)" : L"h:" + id.handle().ascii(); }

KvDbObjectId sampleStyle(KvDbDatabase* db, const SampleStyle& sample) {
    QelDictWindowStyle styles(db);
    if (styles.openDictionary() != Korv::eOk) return KvDbObjectId();
    KvDbObjectId id = styles.getAt(sample.name);
    if (!id.isNull()) return id;
    if (QelDbStyle::create(db, QelDbWindowStyle::desc(), sample.name, id) != Korv::eOk) return KvDbObjectId();
    QelDbWindowStyle* style = nullptr;
    if (kvdbOpenObject(style, id, KvDb::kForWrite) != Korv::eOk) return id;
    (void)style->setFrameDepth(0.1);
    (void)style->setFrameWidth(0.05);
    (void)style->setSashWidth(0.04);
    auto* list = new QelStandardSizeList;
    for (const QelStandardSize& s : sample.sizes) (void)list->append(s);
    if (style->attachStandardSizes(list) != Korv::eOk) delete list;
    style->close();
    return id;
}

std::wstring styleName(const KvDbObjectId& id) {
    CString name;
    // A style that cannot be named (erased, or of another class) shows an empty name.
    (void)QzUiStyleManager::instance().getStyleName(QelDbWindowStyle::desc(), id, name, nullptr);
    return name.GetString();
}

void printRecord(const KvDbObjectId& id, const JnDbRoofWindowData& d) {
    kvutPrintf(L"Roof window %ls: style \"%ls\", %.4f x %.4f, rise %.4f, parapet distance %.4f, head distance "
               L"%.4f, from parapet %d, free %d, justify %d, opening sides %d/%d, master roof %ls\n",
               handle(id).c_str(), styleName(d.styleId()).c_str(), d.width(), d.height(), d.rise(), d.parapetDist(),
               d.headDist(), d.fromParapet() ? 1 : 0, d.free() ? 1 : 0, static_cast<int>(d.justify()),
               static_cast<int>(d.opUppSide()), static_cast<int>(d.opLowSide()), handle(d.masterRoofId()).c_str());
    QelDbGeo* window = nullptr;
    if (kvdbOpenObject(window, id, KvDb::kForRead) == Korv::eOk) {
        const KvGePoint3d at = window->location();
        window->close();
        kvutPrintf(L"  at (%.4f, %.4f, %.4f)\n", at.x, at.y, at.z);
    }
    QzDbFillingStyleData style;
    style.styleName = styleName(d.styleId()).c_str();
    if (!JnDbRoofWindowManager::instance().getWindowStyleData(style)) return;
    std::wstring sizes;
    for (INT_PTR i = 0; i < style.standardSizes.GetSize(); ++i) {
        wchar_t one[64];
        std::swprintf(one, 64, L"%ls%.2f x %.2f", i == 0 ? L"" : L", ", style.standardSizes[i].width,
                      style.standardSizes[i].height);
        sizes += one;
    }
    kvutPrintf(L"  standard sizes of \"%ls\": %ls\n", style.styleName.GetString(), sizes.c_str());
}

void printRecentStyles() {
    QzRegistry_ mru(L"RoofWindow\\Dialog\\MRU", KvDb::kForRead, CString(), false);
    std::wstring entries;
    for (int i = 0; i < JnUiRWPropertySheet::kMruEntries; ++i) {
        CString entry, name;
        entry.Format(L"Entry%d", i);
        if (!mru.getString(entry.GetString(), name)) continue;
        entries +=
            (entries.empty() ? L"" : L", ") + std::wstring(entry.GetString()) + L"=\"" + name.GetString() + L"\"";
    }
    kvutPrintf(L"RoofWindow\\Dialog\\MRU: %ls\n", entries.empty() ? L"(none)" : entries.c_str());
}

void placeRoofWindow() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbObjectIdArray roofs;
    if (db == nullptr || qelbase::getAllObjectsOfClass(QelDbRoof::desc(), roofs) != Korv::eOk || roofs.isEmpty()) {
        kvutPrintf(L"ROOFWINDOWPLACE: no roof in the drawing.\n");
        return;
    }
    const KvDbObjectId small = sampleStyle(db, kSmall);
    (void)sampleStyle(db, kLarge);
    JnDbRoofWindowData data;
    data.setMasterRoofId(roofs[0]);
    data.setStyleId(small);
    data.setWidth(0.78);
    data.setHeight(1.40);
    data.setParapetDist(1.0);
    data.setFromParapet(true);
    data.setJustify(1);
    data.setPosition(kPosition);
    JnDbRoofWindowManager& manager = JnDbRoofWindowManager::instance();
    ZevaDbRoofWindow* window = nullptr;
    Korv::ErrorStatus es = manager.createEntity(data, window);
    KvDbObjectId id;
    if (es == Korv::eOk) {
        KvDbBlockTableRecord* ms = nullptr;
        es = kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite);
        if (es == Korv::eOk) {
            es = ms->appendKvDbEntity(id, window);
            ms->close();
        }
        if (es != Korv::eOk) {
            delete window;
        } else {
            // As the placing command does: the anchor sets the window onto its roof only once
            // the window is in the drawing.
            data.markAllModified();
            es = manager.applyEntityData(window, data);
            window->close();
        }
    }
    if (es != Korv::eOk) {
        kvutPrintf(L"ROOFWINDOWPLACE: the roof window was not made (%ls).\n", Korv::korvErrorStatusText(es));
        return;
    }
    if ((es = kvdbOpenObject(window, id, KvDb::kForRead)) != Korv::eOk) return;
    JnDbRoofWindowData record;
    es = manager.getEntityData(window, record);
    window->close();
    if (es != Korv::eOk) return;
    printRecord(id, record);
}

void showRoofWindows() {
    KvDbObjectIdArray ids;
    // 3 only for a null class, 124 without a drawing: the demo then lists none.
    (void)qelbase::getAllObjectsOfClass(ZevaDbRoofWindow::desc(), ids);
    for (int i = 0; i < ids.length(); ++i) {
        ZevaDbRoofWindow* window = nullptr;
        if (kvdbOpenObject(window, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        JnDbRoofWindowData record;
        const Korv::ErrorStatus es = JnDbRoofWindowManager::instance().getEntityData(window, record);
        window->close();
        if (es == Korv::eOk) printRecord(ids[i], record);
    }
    printRecentStyles();
}

// What the placing commands left in the drawing: every roof window's record, the number of
// dormers with each one's base line on the roof, and the surface resolutions.
void showPlacedRoofObjects() {
    KvDbObjectIdArray ids;
    // 3 only for a null class, 124 without a drawing: the demo then lists none.
    (void)qelbase::getAllObjectsOfClass(ZevaDbRoofWindow::desc(), ids);
    kvutPrintf(L"Placed roof windows: %d\n", ids.length());
    for (int i = 0; i < ids.length(); ++i) {
        ZevaDbRoofWindow* window = nullptr;
        if (kvdbOpenObject(window, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        JnDbRoofWindowData record;
        const Korv::ErrorStatus es = JnDbRoofWindowManager::instance().getEntityData(window, record);
        window->close();
        if (es == Korv::eOk) printRecord(ids[i], record);
    }
    KvDbObjectIdArray dormers;
    // 3 only for a null class, 124 without a drawing: the demo then lists none.
    (void)qelbase::getAllObjectsOfClass(ZevaDbDormer::desc(), dormers);
    kvutPrintf(L"Dormers: %d\n", dormers.length());
    for (int i = 0; i < dormers.length(); ++i) {
        ZevaDbDormer* dormer = nullptr;
        if (ZevaDbDormer::open(dormer, dormers[i], KvDb::kForRead) != Korv::eOk) continue;
        const KvGePoint3d start = dormer->startPoint();
        kvutPrintf(L"Dormer %d: base line from (%.4f, %.4f, %.4f), length %.4f\n", i + 1, start.x, start.y, start.z,
                   dormer->length());
        dormer->close();
    }
    for (const wchar_t* name : {L"SURFTAB1", L"SURFTAB2"}) {
        resbuf value = {};
        if (kvedGetVar(name, &value) == RTNORM) kvutPrintf(L"%ls: %d\n", name, static_cast<int>(value.resval.rint));
    }
    // The drawing's window styles, read last and without making the dictionary or its standard
    // entry, so the list shows whether printing the records above filed any style.
    std::vector<std::wstring> names;
    KvDbObjectIdArray styles;
    std::wstring listed;
    if (QelDictWindowStyle(kvdbHostApplicationServices()->workingDatabase()).getNameList(names, styles) == Korv::eOk)
        for (const std::wstring& name : names) listed += (listed.empty() ? L"\"" : L", \"") + name + L"\"";
    kvutPrintf(L"Drawing window styles: %ls\n", listed.empty() ? L"(none)" : listed.c_str());
}

// Asks for a window style's name and its new name; a style the drawing does not have, or a name
// it already holds, is refused with the status, and the script run ends non-zero at its line.
void renameWindowStyle() {
    wchar_t from[256] = {0}, to[256] = {0};
    if (kvedGetString(1, L"\nWindow style to rename: ", from, 256) != RTNORM) return;
    if (kvedGetString(1, L"\nNew name: ", to, 256) != RTNORM) return;
    QelDictWindowStyle styles(kvdbHostApplicationServices()->workingDatabase());
    const Korv::ErrorStatus es = styles.rename(from, to);
    if (es != Korv::eOk) {
        wchar_t message[640];
        std::swprintf(message, 640, L"ROOFWINDOWSTYLERENAME: \"%ls\" was not renamed \"%ls\" (%ls).", from, to,
                      Korv::korvErrorStatusText(es));
        kv::reportCommandRefused(message);
        return;
    }
    kvutPrintf(L"Window style \"%ls\" renamed \"%ls\"\n", from, to);
}

// The surface tabulation and every dormer's roof with its thickness and volume.
void showRoofUiState() {
    for (const wchar_t* name : {L"SURFTAB1", L"SURFTAB2"}) {
        resbuf value = {};
        if (kvedGetVar(name, &value) == RTNORM) kvutPrintf(L"%ls %d\n", name, static_cast<int>(value.resval.rint));
    }
    KvDbObjectIdArray ids;
    // 3 only for a null class, 124 without a drawing: the demo then lists none.
    (void)qelbase::getAllObjectsOfClass(ZevaDbDormer::desc(), ids);
    for (int i = 0; i < ids.length(); ++i) {
        ZevaDbDormer* dormer = nullptr;
        if (kvdbOpenObject(dormer, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        const KvDbObjectId roofId = dormer->roofId();
        dormer->close();
        QelDbMassElem* roof = nullptr;
        Volumod::Body body;
        double volume = 0.0;
        if (kvdbOpenObject(roof, roofId, KvDb::kForRead) == Korv::eOk) {
            if (roof->bodyWorld(body) == Korv::eOk) volume = body.volume();
            roof->close();
        }
        kvutPrintf(L"Dormer %ls: roof %ls, volume %.4f\n", handle(ids[i]).c_str(), handle(roofId).c_str(), volume);
    }
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        KvEdCommandStack& commands = KvEdCommandStack::instance();
        Korv::ErrorStatus es = commands.addCommand(L"KVDEMOROOFUI", L"ROOFWINDOWPLACE", L"ROOFWINDOWPLACE",
                                                   KvEd::kModal, &placeRoofWindow);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOROOFUI", L"ROOFWINDOWSHEETSHOW", L"ROOFWINDOWSHEETSHOW", KvEd::kModal,
                                     &showRoofWindows);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOROOFUI", L"ROOFPLACEDSHOW", L"ROOFPLACEDSHOW", KvEd::kModal,
                                     &showPlacedRoofObjects);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOROOFUI", L"ROOFWINDOWSTYLERENAME", L"ROOFWINDOWSTYLERENAME", KvEd::kModal,
                                     &renameWindowStyle);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOROOFUI", L"ROOFUISHOW", L"ROOFUISHOW", KvEd::kModal, &showRoofUiState);
        if (es != Korv::eOk) return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(L"KVDEMOROOFUI"); // a group already gone is as good
    }
    return KvRx::kRetOK;
}
