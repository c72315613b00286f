/// \file The framework's command object and its five commands.
#include "ZevaBaseUi/JnUiCmdBase.h"

#include <vector>

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseUi/QzUiOptionsPropSheet.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaBaseUi/ZevaUiApp.h"
#include "ZevaBaseUi/ZevaUiAppBase.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/dialogs.h"
#include "kvwin/msgbox.h"
#include "kvwin/registry.h"
#include "mfcx/CWnd.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelRmCString.h"

namespace {

constexpr const wchar_t* kUiModule = L"ZevaBaseUi";

// The classes the modify command edits, for the context menu.
const std::vector<std::wstring>& contextMenuClasses() {
    static const std::vector<std::wstring> names = {L"QelDbMassGroup",   L"ZevaDbAreaRoom",     L"ZevaDbRoomGroup",
                                                    L"ZevaDbFloorArea",  L"ZevaDbVB",           L"ZevaDbDormer",
                                                    L"ZevaDbRoofWindow", L"QelDbWindowAssembly"};
    return names;
}

CString uiText(unsigned id) { return CString(QelResMgr::getString(kUiModule, id).c_str()); }

HWND mainFrame() {
    CWnd* frame = kvedGetKorvFrame();
    return frame != nullptr ? frame->m_hWnd : nullptr;
}

bool isClassNamed(KvRxClass* cls, const wchar_t* name) {
    KvRxClass* named = kvrxFindKvRxClass(name);
    return cls != nullptr && named != nullptr && cls == named;
}

} // namespace

JnUiCmdBase::~JnUiCmdBase() = default;

Korv::ErrorStatus JnUiCmdBase::registerFrameworkCommand(QelUiCmd* cmd, const wchar_t* globalName, int id,
                                                        void (*handler)(), int flags) {
    if (cmd == nullptr) return Korv::eBadInput;
    const Korv::ErrorStatus es = cmd->addCommand(globalName, id, handler, flags, L"");
    const CString local = uiText(static_cast<unsigned>(id));
    ZevaUiApp::registerCommand(kUiModule, globalName, local.IsEmpty() ? globalName : local.GetString());
    return es;
}

void JnUiCmdBase::registerCommands() {
    // A command the host holds already (a second framework object) keeps its first registration.
    (void)registerFrameworkCommand(this, L"ZEVA_REGISTRY", kRegistryId, &JnUiCmdBase::resetRegistry, KvEd::kModal);
    (void)registerFrameworkCommand(this, L"ZEVA_BNO", kVersionId, &JnUiCmdBase::printVersion, KvEd::kModal);
    (void)registerFrameworkCommand(this, L"ZEVA_HELP", kHelpId, &JnUiCmdBase::help, KvEd::kTransparent);
    (void)registerFrameworkCommand(this, L"ZEVA_UTILITIES", kUtilitiesId, &JnUiCmdBase::utilities, KvEd::kModal);
}

bool JnUiCmdBase::registerModifyCommandOnce() {
    if (mModifyRequested) return false;
    if (!ZevaDbApp::isLoadedAreasUi() && !ZevaDbApp::isLoadedDormexUi() && !ZevaDbApp::isLoadedWindowUi()) return false;
    (void)registerFrameworkCommand(this, L"ZEVA_MODIFY", kModifyId, &JnUiCmdBase::modify, KvEd::kUsePickSet);
    mModifyRequested = true;
    return true;
}

void JnUiCmdBase::getContexts(CStringArray& contexts) { contexts.Add(objectContextKey()); }

HMENU JnUiCmdBase::getContextMenu(const CString& context, const KvDbObjectIdArray& selection) {
    if (context != objectContextKey() || selection.isEmpty()) return nullptr;
    const auto& names = contextMenuClasses();
    for (int i = 0; i < selection.length(); ++i) {
        KvRxClass* cls = QzDbUtils::getClass(selection[i]);
        if (cls == nullptr) return nullptr;
        const std::wstring name = cls->name();
        bool known = false;
        for (const std::wstring& n : names) known = known || n == name;
        if (!known) return nullptr;
    }
    HMENU menu = qel::loadResourceMenu(kUiModule, kContextMenuId);
    if (menu == nullptr) return nullptr;
    DeleteMenu(menu, 1, MF_BYPOSITION);
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_DATA;
    info.dwItemData = 255; // both 4-bit fields 15
    SetMenuItemInfoW(menu, kModifyMenuItem, FALSE, &info);
    return menu;
}

const QelCmdEntry* JnUiCmdBase::getMenuCommand(UINT menuItem) {
    return menuItem == static_cast<UINT>(kModifyMenuItem) ? commandEntry(kModifyId) : nullptr;
}

// ---- ZEVA_REGISTRY ----

void JnUiCmdBase::resetRegistryKey(HKEY key, const CString& path) {
    const CString product = QzRegistry_::get_key_QZ_OPTRA_PATH();
    const CString taskDialogs = product + L"General\\TaskDialogs\\";
    const CString unitMm = product + L"General\\UNIT_MM\\";
    static const wchar_t* const kFileValues[] = {L"Dummy stories file",
                                                 L"Materials file",
                                                 L"Room parameters file",
                                                 L"Room parameters file old",
                                                 L"Room parameters file old 2005",
                                                 L"Room parameters file old 1987"};
    const REGSAM access = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
    std::vector<CString> toDelete;
    for (DWORD index = 0;; ++index) {
        wchar_t name[512] = {0};
        DWORD length = 512;
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        const CString subPath = path + name + L"\\";
        if (subPath.CompareNoCase(taskDialogs) == 0) continue; // remembered answers survive
        HKEY sub = nullptr;
        if (subPath.CompareNoCase(unitMm) == 0) {
            if (RegOpenKeyExW(key, name, 0, access, &sub) == ERROR_SUCCESS) {
                for (const wchar_t* value : kFileValues) RegDeleteValueW(sub, value);
                RegCloseKey(sub);
            }
            continue;
        }
        if (RegOpenKeyExW(key, name, 0, access, &sub) != ERROR_SUCCESS) continue;
        resetRegistryKey(sub, subPath);
        RegCloseKey(sub);
        toDelete.push_back(subPath);
    }
    // A key that keeps sub-keys cannot be deleted and stays with its values.
    for (const CString& p : toDelete) RegDeleteKeyW(HKEY_CURRENT_USER, p.GetString());
}

void JnUiCmdBase::resetRegistry() {
    const CString product = QzRegistry_::get_key_QZ_OPTRA_PATH();
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, product.GetString(), 0, KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY, &key) !=
        ERROR_SUCCESS)
        return;
    resetRegistryKey(key, product);
    RegCloseKey(key);
}

// ---- ZEVA_BNO ----

void JnUiCmdBase::printVersion() {
    const std::wstring head = QelResMgr::getString(L"ZevaBaseDb", 1007);
    kvutPrintf(L"\n\n%s", head.c_str());
    kvutPrintf(L"\n %s %d.%d.%s.%.2d %s", ZevaDbApp::get_QZ_SYMBOLIC_VERSION(), ZevaDbApp::get_QZ_MAJOR_VERSION(),
               ZevaDbApp::get_QZ_MINOR_VERSION(), ZevaDbApp::get_QZ_BUILD_NUMBER(), ZevaDbApp::get_QZ_PATCH_NUMBER(),
               ZevaDbApp::get_QZ_COMMENT());
    ZevaIfPriorities* priorities = queryIfPriorities();
    if (priorities == nullptr) return;
    QzArray<QzVarsVersionData> history;
    priorities->getVersionHistory(history);
    if (history.GetSize() == 0) return;
    const std::wstring title = QelResMgr::getString(L"ZevaBaseDb", 1008);
    kvutPrintf(L"\n\n%s\n", title.c_str());
    for (INT_PTR i = 0; i < history.GetSize(); ++i) {
        QzVarsVersionData& v = history[i];
        if (v.majorVersion.GetLength() == 1) v.majorVersion = L" " + v.majorVersion;
        if (v.symbolicVersion.IsEmpty()) kvutPrintf(L"\n %s %s", v.buildNumber.GetString(), v.comment.GetString());
        else
            kvutPrintf(L"\n %s %s.%s.%s.%s %s", v.symbolicVersion.GetString(), v.majorVersion.GetString(),
                       v.minorVersion.GetString(), v.buildNumber.GetString(), v.patchNumber.GetString(),
                       v.comment.GetString());
    }
    kvutPrintf(L"\n");
}

// ---- ZEVA_HELP ----

void JnUiCmdBase::help() {
    const CString helpFile = ZevaDbApp::helpPath() + uiText(10674);
    resbuf rb = {};
    CString names;
    if (kvedGetVar(L"cmdnames", &rb) == RTNORM && rb.restype == RTSTR) {
        names = rb.resval.rstring != nullptr ? rb.resval.rstring : L"";
        kvutDelString(rb.resval.rstring);
    }
    const int apostrophe = names.Find(L'\'');
    const bool transparent = apostrophe >= 0;
    if (transparent) names = names.Left(apostrophe);
    std::wstring keyword;
    if (!KvEdCommandStack::instance().lookupGlobalCmd(names.GetString(), &keyword)) return;
    if (keyword.empty() || !transparent) {
        kvedHelp(helpFile.GetString(), L"", 0);
        return;
    }
    HH_AKLINK link = {};
    link.cbStruct = sizeof(link);
    link.pszKeywords = keyword.c_str();
    link.fIndexOnFail = TRUE;
    HtmlHelpW(mainFrame(), helpFile.GetString(), HH_KEYWORD_LOOKUP, reinterpret_cast<ULONG_PTR>(&link));
}

// ---- ZEVA_UTILITIES ----

void JnUiCmdBase::utilities() {
    QzUiOptionsPropSheet sheet(kvedGetKorvFrame(), 0, 10008);
    sheet.enableMruAndPreview(false);
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    int unit = 0;
    bool metric = true;
    bool noted = false;
    QelDbVarsDwgSetup* setup = nullptr;
    if (db != nullptr && QelDbVarsDwgSetup::open(db, setup, KvDb::kForRead) == Korv::eOk) {
        unit = setup->linearUnit();
        metric = setup->measurement() == KvDb::kMetric;
        noted = true;
        setup->close();
    }
    if (sheet.DoModal() == IDOK) {
        resbuf* tokens = kvutBuildList(RTSTR, L"_.REGENALL", 0);
        resbuf result = {};
        result.restype = RTSTR;
        (void)kvedCmdS(tokens, false, &result); // a regeneration has nothing to report
        kvutRelRb(tokens);
        return;
    }
    if (!noted || QelDbVarsDwgSetup::open(db, setup, KvDb::kForWrite) != Korv::eOk) return;
    (void)setup->setLinearUnit(unit);            // the values read before cannot be refused
    (void)setup->setMeasurement(metric ? 2 : 4); // the drawing setup's codes: 2 metric, 4 imperial
    setup->close();
}

// ---- ZEVA_MODIFY ----

namespace {
// Whether the entity's layer is locked, which refuses its write opens. Asked by reading: a write
// open for the test would be recorded in the command's undo step, and a modify whose sheet is
// cancelled must leave none.
bool standsOnLockedLayer(const KvDbObject* obj) {
    const KvDbEntity* entity = KvDbEntity::cast(obj);
    if (entity == nullptr) return false;
    KvDbLayerTableRecord* layer = nullptr;
    if (kvdbOpenObject(layer, entity->layerId(), KvDb::kForRead) != Korv::eOk) return false;
    const bool locked = layer->isLocked();
    layer->close();
    return locked;
}
} // namespace

void JnUiCmdBase::modify() {
    KvDbObjectIdArray ids;
    // The selection asks with the command's own prompt where the host's would stand, and says what
    // it found in the same words.
    const QzUiSelectionText::InForce selectionTexts;
    const CString prompt = uiText(10438) + L": ";
    const wchar_t* prompts[2] = {prompt.GetString(), prompt.GetString()};
    for (;;) {
        ads_name ss = {0, 0};
        const int selected = kvedSSGet(L":$", prompts, nullptr, nullptr, ss);
        // A selection that found nothing (or Enter) ends the command as the host's edit commands
        // do: a script's answer is refused at its line, so the run does not go on as if objects
        // had been modified.
        if (selected == RTERROR) kvedAnswerRefused(kv::trimmed(kvcore::foundNothingText()).c_str());
        if (selected != RTNORM) return;
        int32_t count = 0;
        if (kvedSSLength(ss, &count) != RTNORM || count <= 0) {
            kvedSSFree(ss);
            return;
        }
        int locked = 0;
        for (int32_t i = 0; i < count; ++i) {
            ads_name en = {0, 0};
            KvDbObjectId id;
            if (kvedSSName(ss, i, en) != RTNORM || kvdbGetObjectId(id, en) != Korv::eOk) continue;
            KvDbObject* obj = nullptr;
            if (kvdbOpenObject(obj, id, KvDb::kForRead) != Korv::eOk) continue;
            KvRxClass* viewportClass = kvrxFindKvRxClass(L"KvDbViewport");
            const bool viewport = viewportClass != nullptr && obj->isKindOf(viewportClass);
            const bool onLockedLayer = standsOnLockedLayer(obj);
            obj->close();
            if (viewport) continue;
            if (onLockedLayer) ++locked;
            else ids.append(id);
        }
        kvedSSFree(ss);
        CString lockedMessage;
        if (locked > 0) {
            lockedMessage.Format((CString(L"%d ") + uiText(locked == 1 ? 10437 : 10436) + uiText(10435)).GetString(),
                                 locked);
            kvutPrintf(L"\n%s", lockedMessage.GetString());
        }
        if (locked < count) break;
        // Every object locked: selected again (the pick-first set is used up), and a script's
        // selection ends the run at its line.
        kvedAnswerRefused(lockedMessage.GetString());
    }
    if (ids.isEmpty()) return;
    KvRxClass* cls = QzDbUtils::getClass(ids[0]);
    for (int i = 1; i < ids.length(); ++i) {
        if (QzDbUtils::getClass(ids[i]) != cls) {
            QzUiUtils::printFailure(uiText(10424));
            return;
        }
    }
    static const wchar_t* const kKnown[] = {L"ZevaDbAreaRoom", L"ZevaDbRoomGroup", L"ZevaDbFloorArea",
                                            L"ZevaDbVB",       L"ZevaDbDormer",    L"ZevaDbRoofWindow"};
    bool known = false;
    for (int i = 0; i < ids.length() && !known; ++i) {
        KvRxClass* c = QzDbUtils::getClass(ids[i]);
        for (const wchar_t* n : kKnown) known = known || isClassNamed(c, n);
        if (known) break;
        KvDbObject* obj = nullptr;
        if (kvdbOpenObject(obj, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        if (QelDbMassElem::cast(obj) != nullptr || QelDbMassGroup::cast(obj) != nullptr)
            known = QzDbDefinesManager::isVolumeRoom(QelDbGeo::cast(obj), true);
        obj->close();
    }
    bool assemblies = false, parametric = false, nonParametric = false, members = false;
    for (int i = 0; i < ids.length(); ++i) {
        KvDbObject* obj = nullptr;
        if (kvdbOpenObject(obj, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        if (auto* assembly = QelDbWindowAssembly::cast(obj)) {
            assemblies = true;
            const KvDbObjectId style = assembly->styleId();
            obj->close();
            if (QzVoDRecordManager::instance().hasXRecord(style, L"QZ_DB_ASSEMBLY_PARAMETRIC_STYLE")) parametric = true;
            else nonParametric = true;
            continue;
        }
        if (QelsDbMember::cast(obj) != nullptr) members = true;
        obj->close();
    }
    if (assemblies) {
        if (nonParametric) {
            MessageBoxW(mainFrame(), uiText(10666).GetString(), uiText(10626).GetString(), MB_OK | MB_ICONWARNING);
            return;
        }
        if (!parametric) return;
    } else if (!members && !known) {
        return;
    }
    if (ZevaUiAppBase* app = ZevaUiAppBase::getApp()) app->dispatchModify(ids);
}
