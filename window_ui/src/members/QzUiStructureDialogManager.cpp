/// \file The structure dialog manager: the last column style, the member-style
/// sheet run on a style, and the write-back that every member of it follows.
#include "ZevaWindowUi/QzUiStructureDialogManager.h"

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaWindowDb/QzDbStrData.h"
#include "ZevaWindowDb/QzDbStructuralMemberDisplayManager.h"
#include "ZevaWindowUi/QzUiStructuralMembersSheet.h"
#include "kvcore/KvEdFrame.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelStyleSupport.h"
#include "qelbase/QelDbQueries.h"
#include "qelbase/QelDict.h"

namespace {

KvDbDatabase* managerDrawing() {
    auto* services = kvdbHostApplicationServices();
    return services != nullptr ? services->workingDatabase() : nullptr;
}

bool managerStyleUsable(const KvDbObjectId& id) { return !id.isNull() && id.isValid() && !id.isErased(); }

// The drawing's standard member style, made when the drawing has none yet.
KvDbObjectId standardMemberStyle(KvDbDatabase* db) {
    QelDict styles(qelarch::styleDictionaryName(QelsDbMemberStyle::desc()), QelsDbMemberStyle::desc(),
                   QelsDbMemberStyle::desc(), true, db);
    if (!styles.isUsable() || styles.openDictionary() != Korv::eOk) return KvDbObjectId();
    return styles.standardEntryId();
}

} // namespace

QzUiStructureDialogManager& QzUiStructureDialogManager::instance() {
    static std::unique_ptr<QzUiStructureDialogManager> holder;
    if (!holder) holder.reset(new QzUiStructureDialogManager());
    return *holder;
}

QzUiStructureDialogManager::~QzUiStructureDialogManager() = default;

bool QzUiStructureDialogManager::showStyleSheet(int mode, QzDbStrData& member, QzDbMaterialData& materials,
                                                const wchar_t* caption) {
    setMode(mode);
    QzUiStructuralMembersSheet sheet(member.type(), kvedGetKorvFrame(), 0);
    (void)sheet.readMemberData(member, materials); // a style without a name leaves the sheet's list as it is
    if (caption != nullptr) sheet.setTitle(caption);
    if (sheet.DoModal() != IDOK) return false;
    (void)sheet.writeMemberData(member, materials, false);
    return true;
}

Korv::ErrorStatus QzUiStructureDialogManager::editStyle(const KvDbObjectId& styleId, QzDbStrData& member,
                                                        const wchar_t* caption) {
    QzDbMaterialData materials;
    QzDbStructuralMemberDisplayManager& display = QzDbStructuralMemberDisplayManager::instance();
    {
        QelsDbMemberStyle* style = nullptr;
        if (kvdbOpenObject(style, styleId, KvDb::kForRead) != Korv::eOk || style == nullptr) return Korv::eNothingThere;
        (void)display.loadDisplayProps(style);
        const Korv::ErrorStatus read =
            zeva::unlessMissing(QzDbMaterialManager::instance().getMaterialData(nullptr, style, materials));
        style->close();
        if (read != Korv::eOk) return read; // no sheet on materials that were not read
    }
    materials.sourceEditable = false;
    if (!showStyleSheet(0, member, materials, caption)) return ZevaWindowUi::eSheetCancelled;
    member.markAllModified();

    Korv::ErrorStatus status = Korv::eOk;
    {
        QelsDbMemberStyle* style = nullptr;
        status = kvdbOpenObject(style, styleId, KvDb::kForWrite);
        if (status != Korv::eOk || style == nullptr) return status != Korv::eOk ? status : Korv::eNothingThere;
        // Both go into the style; the first that fails is the command's answer.
        status = display.saveDisplayProps(style);
        const Korv::ErrorStatus materialsStored =
            QzDbMaterialManager::instance().setMaterialData(nullptr, style, materials);
        if (status == Korv::eOk) status = materialsStored;
        style->close();
    }

    return updateMembersOfStyle(styleId, status);
}

Korv::ErrorStatus QzUiStructureDialogManager::updateMembersOfStyle(const KvDbObjectId& styleId,
                                                                   Korv::ErrorStatus status) {
    // Every member of the style takes the change up; the others are only read.
    KvDbObjectIdArray members;
    (void)qelbase::getAllObjectsOfClass(QelsDbMember::desc(), members); // none listed: none to update
    for (int i = members.length() - 1; i >= 0; --i) {
        QelsDbMember* item = nullptr;
        if (kvdbOpenObject(item, members[i], KvDb::kForRead) != Korv::eOk || item == nullptr) continue;
        if (item->styleId() != styleId) {
            item->close();
            continue;
        }
        // A member that cannot be written misses the change; the others still take it up.
        const Korv::ErrorStatus opened = item->upgradeOpen();
        if (status == Korv::eOk) status = opened;
        if (item->isWriteEnabled()) (void)item->update();
        item->close();
    }
    return status;
}

void QzUiStructureDialogManager::loadColumnSettings(QzDbStrData& member) {
    member.setJustCrossSection(0);
    member.setJustComponents(1);
    CString name;
    {
        QzRegistry_ reg(L"Column", KvDb::kForRead, L"COLUMN", false);
        if (!reg.getString(L"Style", name)) name.Empty();
    }
    KvDbDatabase* db = managerDrawing();
    KvDbObjectId style;
    if (name.IsEmpty() || !QzUiStyleManager::instance().getStyleId(QelsDbMemberStyle::desc(), name, style, nullptr) ||
        !managerStyleUsable(style))
        style = standardMemberStyle(db);
    (void)member.setToStandard(style.isNull() ? db : style.database());
    member.setStyleId(style);
    member.setType(1);
}

void QzUiStructureDialogManager::saveColumnSettings(const QzDbStrData& member) {
    CString name;
    if (!QzUiStyleManager::instance().getStyleName(QelsDbMemberStyle::desc(), member.styleId(), name, nullptr))
        name.Empty();
    QzRegistry_ reg(L"COLUMN", KvDb::kForWrite, CString(), false);
    zeva::remembered(reg.setString(L"Style", name)); // not remembered: the next run starts from the standard style
}
