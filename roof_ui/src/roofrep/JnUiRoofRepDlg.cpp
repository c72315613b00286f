/// \file The roof-representation record and dialog, the dialog manager's part in them,
/// and the storing of a chosen roof representation on the objects.
#include "ZevaRoofUi/JnUiRoofRepDlg.h"

#include "ZevaBaseDb/QelVoDRecordFiller.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbObject.h"
#include "qeldisplay/QelDbDispProps.h"

JnUiRoofRepRecord::JnUiRoofRepRecord(ZevaIfPriorities& service)
    : dispProps(service.createGermanRoofPlanDispProps()) {}

JnUiRoofRepRecord::~JnUiRoofRepRecord() { delete dispProps; }

JnUiRoofRepDlg::JnUiRoofRepDlg(JnUiRoofRepRecord& record, CWnd* parent)
    : QzUiDialog(L"ZevaRoofUi", 1030, parent, 3), mRecord(record) {
    auto* height = new QzUiDistEdit(kCutPlaneHeight);
    height->setVal(record.cutPlaneHeight);
    addProperty(height);
    auto* fromSlab = new QzUiButton(kElevationFromSlab, false);
    fromSlab->setVal(record.elevationFromSlab ? 1 : 0);
    addProperty(fromSlab);
}

JnUiRoofRepDlg::~JnUiRoofRepDlg() = default;

QelRmCString JnUiRoofRepDlg::getHelpFileName() { return QzUiUtils::getHelpFileNameRoof(); }

void JnUiRoofRepDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (auto* height = dynamic_cast<QzUiDistEdit*>(getProperty(kCutPlaneHeight)))
        mRecord.cutPlaneHeight = height->getVal();
    if (auto* fromSlab = dynamic_cast<QzUiButton*>(getProperty(kElevationFromSlab)))
        mRecord.elevationFromSlab = fromSlab->getVal() != 0;
    QzUiDialog::OnOK();
}

void JnUiDormexDialogManager::loadRoofRepDefaults(JnUiRoofRepRecord& record) {
    QzRegistry_ section(L"RoofRepresentation", KvDb::kForRead, L"ROOF_REPRESENTATION", true);
    (void)zeva::roofui::readRegistryDouble(section, "CutPlaneHeight", record.cutPlaneHeight, L"0");
    long fromSlab = 0;
    if (section.getLong(L"ElevationFromSlab", fromSlab, L"0")) record.elevationFromSlab = fromSlab != 0;
}

void JnUiDormexDialogManager::saveRoofRepDefaults(const JnUiRoofRepRecord& record) {
    QzRegistry_ section(L"RoofRepresentation", KvDb::kForWrite, L"ROOF_REPRESENTATION", true);
    (void)section.setDouble(L"CutPlaneHeight", record.cutPlaneHeight);
    (void)section.setLong(L"ElevationFromSlab", record.elevationFromSlab ? 1 : 0);
}

bool JnUiDormexDialogManager::showRoofRepDialog(JnUiRoofRepRecord& record) {
    JnUiRoofRepDlg dialog(record);
    return dialog.DoModal() == IDOK;
}

namespace {
// The host's way of having an object drawn again with its new representation.
void redraw(const KvDbObjectIdArray& ids) {
    for (int i = 0; i < ids.length(); ++i) {
        KvDbObjectPointer<KvDbEntity> entity(ids[i], KvDb::kForWrite);
        if (entity.openStatus() == Korv::eOk) entity->recordGraphicsModified(true);
    }
}
} // namespace

bool zeva::roofui::applyRoofRep(ZevaIfPriorities& service, const JnUiRoofRepRecord& record) {
    if (record.roofs.isEmpty() || record.underRoofObjects.isEmpty()) return false;
    for (int i = 0; i < record.roofs.length(); ++i) {
        KvDbObjectPointer<KvDbObject> roof(record.roofs[i], KvDb::kForWrite);
        if (roof.openStatus() != Korv::eOk) continue;
        QelVoDRecordFiller filler(L"GERMAN_ROOF_REP_DATA_EX", true, 1);
        (void)filler.writeBool(record.elevationFromSlab);
        (void)filler.writeDataToObj(roof.object());
    }
    (void)service.writeRoofRepData(record.roofs, record.cutPlaneHeight, record.dispProps);
    (void)service.setRepAccToGermanStd(record.underRoofObjects);
    redraw(record.underRoofObjects);
    redraw(record.roofs);
    if (ZevaIfDormex* dormex = queryIfDormex()) {
        for (int i = 0; i < record.roofs.length(); ++i) {
            KvDbObjectIdArray dormers;
            {
                KvDbObjectPointer<KvDbObject> roof(record.roofs[i], KvDb::kForRead);
                if (roof.openStatus() != Korv::eOk) continue;
                (void)dormex->getDormersOfRoof(roof.object(), dormers, false, false, false, true, {});
            }
            for (int k = 0; k < dormers.length(); ++k) JnDbDormerManager::instance().applyRoofRepToDormer(dormers[k]);
        }
    }
    if (!service.isGermanRepOn()) service.toggleGermanRep();
    return true;
}
