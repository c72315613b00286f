/// \file The quantities command group: the command table, the registration, the
/// guard of the handlers and the three handlers.
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaBaseUi/ZevaUiCommandTable.h"

#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaBaseUi/ZevaUiApp.h"
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"
#include "ZevaQuantitiesDb/JnDbRangeManager.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbQuantityId.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesUi/JnUiQntPropSheet.h"
#include "ZevaQuantitiesUi/JnUiRoomQntPropSheet.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdFrame.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelGeTol.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelRmCString.h"

namespace {


const zeva::ui::CommandRow kQuantitiesCommands[] = {
    {L"ZEVA_BPQUANTITIES", 7001, 0, &JnUiCmdQuantities::bpQuantities},
    {L"ZEVA_ROOMQUANTITIES", 7002, 0, &JnUiCmdQuantities::roomQuantities},
    {L"ZEVA_QUANTITYID", 7003, 0, &JnUiCmdQuantities::quantityId},
};

CString quantitiesModuleText(const wchar_t* module, unsigned id) {
    QelRmCString s;
    s.loadString(module, id);
    return CString(s.GetString());
}

// The label text style of the identifiers exists before a sheet shows them.
void ensureQuantityIdTextStyle() {
    JnDbQuantityIdManager& ids = JnDbQuantityIdManager::instance();
    KvDbObject* style = nullptr;
    const KvDbObjectId styleId = ids.textStyleId();
    if (styleId.isNull() || kvdbOpenObject(style, styleId, KvDb::kForRead) != Korv::eOk) {
        (void)ids.ensureTextStyle();
        return;
    }
    style->close();
}

} // namespace

CString zeva::quantities::text(unsigned id) { return quantitiesModuleText(L"ZevaQuantitiesUi", id); }
CString zeva::quantities::baseUiText(unsigned id) { return quantitiesModuleText(L"ZevaBaseUi", id); }
CString zeva::quantities::qntDbText(unsigned id) { return quantitiesModuleText(L"ZevaQuantitiesDb", id); }
void zeva::quantities::printMessage(unsigned id) { kvutPrintf(L"\n%s", text(id).GetString()); }

void zeva::quantities::reportNotStored(unsigned id, const CString& name, Korv::ErrorStatus status, CWnd* page) {
    CWnd* sheet = page != nullptr && page->GetSafeHwnd() ? page->GetParent() : nullptr;
    const HWND owner = sheet != nullptr ? sheet->GetSafeHwnd() : page != nullptr ? page->GetSafeHwnd() : nullptr;
    CString reason = text(4046);
    if (status != Korv::eOk) reason.Format(L"Status %d: %s", static_cast<int>(status), QelResMgr::statusText(status));
    CString message;
    message.Format(text(id).GetString(), name.GetString(), reason.GetString());
    kv::reportCommandRefused(message.GetString());
    wchar_t caption[256] = {};
    if (owner != nullptr) (void)::GetWindowTextW(owner, caption, 256); // the sheet's own title
    (void)::MessageBoxW(owner, message.GetString(), caption, MB_OK | MB_ICONWARNING);
}

double zeva::quantities::drawingUnitFactor() {
    int mode = 0;
    double factor = 1.0;
    (void)QelUnit::conversionToMeters(kvdbHostApplicationServices()->workingDatabase(), mode, factor);
    return factor;
}

JnUiCmdQuantities::~JnUiCmdQuantities() = default;

void JnUiCmdQuantities::registerCommands() {
    // The host gives registerCommands no status to return: the first refused row stays with the
    // table (zeva::ui::registeredCommandTables), where the plug-in's tests look for it.
    (void)zeva::ui::registerCommandRows(*this, L"ZevaQuantitiesUi", kQuantitiesCommands, &zeva::quantities::text);
}

void JnUiCmdQuantities::unRegisterCommands() {
    removeCommands();
    zeva::ui::forgetCommandRows(L"ZevaQuantitiesUi");
}

bool JnUiCmdQuantities::editGuard() {
    if (QzUiUtils::isRefeditActivated()) {
        QzUiUtils::printFailure(L"\n" + zeva::quantities::baseUiText(10620));
        return false;
    }
    if (QzUiUtils::isDwgCompareActivated()) {
        QzUiUtils::printFailure(L"\n" + zeva::quantities::baseUiText(10665));
        return false;
    }
    return true;
}

void JnUiCmdQuantities::bpQuantities() {
    if (!editGuard()) return;
    ZevaDbApp::updateXRefsData();
    (void)JnDbRangeManager::instance().updateRanges();
    ensureQuantityIdTextStyle();
    ZevaDbAppQuantities::readPrefixFromReg();
    JnUiQntPropSheet sheet(kvedGetKorvFrame(), 0, 0);
    sheet.enableMruAndPreview(false);
    (void)sheet.DoModal();
}

void JnUiCmdQuantities::roomQuantities() {
    if (!editGuard()) return;
    ZevaDbApp::updateXRefsData();
    ensureQuantityIdTextStyle();
    ZevaDbAppQuantities::readPrefixFromReg();
    JnUiRoomQntPropSheet sheet(kvedGetKorvFrame(), 0, 0);
    sheet.enableMruAndPreview(false);
    (void)sheet.DoModal();
}

void JnUiCmdQuantities::quantityId() {
    if (!editGuard()) return;
    ZevaDbAppQuantities::readPrefixFromReg();
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead);
    if (vars == nullptr) return;
    const bool shown = vars->getQIDLayersStatus();
    vars->close();

    (void)QzDbLayerManager_::instance().setLayersOffByKey(L"QID_BPART", shown);
    (void)QzDbLayerManager_::instance().setLayersOffByKey(L"QID_ROOM", shown);
    if (!shown) {
        // Identifiers drawn while their layers were off are redrawn now. The classes
        // are asked for on every run: the quantities database may have been unloaded
        // and loaded again since the last one, and kept descriptors would be stale.
        QzArray<KvRxClass*> classes;
        classes.Add(ZevaDbQuantityId::desc());
        classes.Add(ZevaDbSurfaceId::desc());
        KvArray<KvDbObjectId> ids;
        QzDbCacheManager::instance().getObjectsOfType(classes, true, false, false, false, false, ids);
        for (int i = 0; i < ids.length(); ++i) {
            KvDbEntity* label = nullptr;
            if (kvdbOpenObject(label, ids[i], KvDb::kForWrite) != Korv::eOk) continue;
            label->recordGraphicsModified(true);
            label->close();
        }
    }
    vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
    if (vars == nullptr) return;
    vars->setQIDLayersStatus(!shown);
    vars->close();
    ZevaDbVarsAreasQuantities::migrateToOldVars(kvdbHostApplicationServices()->workingDatabase());
}
