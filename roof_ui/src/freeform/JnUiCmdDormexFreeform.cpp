/// \file The freeform commands of the roof command group: a freeform roof swept
/// along a curve ("ZEVA_MWA") and the surface tabulation ("ZEVA_MSA").
#include <algorithm>

#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/QzDbFreeformData.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaRoofDb/JnDbCompRoofManager.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "ZevaRoofUi/JnUiMWAModeless.h"
#include "ZevaRoofUi/JnUiResolutionDlg.h"
#include "ZevaRoofUi/JnUiRoofCommandHelpers.h"
#include "ZevaRoofUi/ZevaUiAppDormex.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdFrame.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMassElem.h"
#include "qelbase/QelUiPrompts.h"

namespace {

// A distance asked until one is given; false when the prompt was cancelled.
bool askDistance(unsigned textId, double& value) {
    QelUiDistancePrompt prompt(zeva::roofui::text(textId).GetString(), 0);
    for (;;) {
        const int rc = prompt.run();
        if (rc == QelUiPrompt::kCancel) return false;
        if (rc == QelUiPrompt::kValid) {
            value = prompt.value();
            return true;
        }
    }
}

// The new freeform roof along the record's path, on the layer of composite roofs.
void buildFreeRoof(const QzLineToSolidData& data) {
    JnDbCompRoofManager& manager = JnDbCompRoofManager::instance();
    QelDbMassElem* element = nullptr;
    (void)manager.createEntity(element);
    if (element == nullptr) return;
    zeva::roofui::putOnKeyLayer(element, zeva::roofui::kCompositeRoofLayerKey);
    KvDbObjectId id;
    if (!zeva::roofui::appendToCurrentSpace(element, id)) {
        delete element;
        return;
    }
    const int status = manager.completeFreeRoof(element, data);
    if (status != 0) {
        zeva::roofui::failFreeform(status);
        zeva::eraseOpened(element);
    }
    element->close();
}

} // namespace

namespace {

// The text of a freeform status, empty for a status that has none.
CString freeformErrorText(int status) {
    if (status < 1 || status > 8) return CString();
    return zeva::roofui::text(static_cast<unsigned>(4004 + status));
}

} // namespace

void zeva::roofui::showFreeformError(int status) {
    const CString shown = freeformErrorText(status);
    if (!shown.IsEmpty()) kvutPrintf(L"%s\n", shown.GetString());
}

void zeva::roofui::failFreeform(int status) {
    const CString shown = freeformErrorText(status);
    if (!shown.IsEmpty()) QzUiUtils::printFailure(shown + L"\n");
}

void JnUiCmdDormex::mwa() {
    QzLineToSolidData data;
    JnUiDormexDialogManager::instance().loadFreeformDefaults(data);

    const QzUiSelectionText::InForce selectionTexts;
    QelUiEntityPrompt path(zeva::roofui::text(1011).GetString(),
                           {KvDbLine::desc(), KvDbPolyline::desc(), KvDb2dPolyline::desc(), KvDbArc::desc(),
                            KvDbEllipse::desc(), KvDbSpline::desc()});
    for (;;) {
        const int rc = path.run();
        if (rc == QelUiPrompt::kCancel) return;
        if (rc == QelUiPrompt::kValid) break;
    }
    data.mSourceId = path.id();

    // The dialog lives as long as the prompts; its destructor takes the window down on every path.
    JnUiMWAModeless dialog(&data, kvedGetKorvFrame());
    if (dialog.Create(1005, kvedGetKorvFrame())) dialog.ShowWindow(SW_SHOW);
    if (!askDistance(1012, data.mWidth)) return;
    dialog.updateFromData();
    if (!askDistance(1013, data.mHeight)) return;
    dialog.updateFromData();

    // The dialog stores the values when it goes, also after a failed build or a cancel.
    buildFreeRoof(data);
}

void JnUiCmdDormex::msa() {
    // The stored values seed the dialog, not the variables (they may have been changed since).
    long path = 18;
    long profile = 24;
    QzUiUtils::initSurftabsFromReg(path, profile);
    // The dialog brings what is stored into its range (a stored 0 shows 3).
    const auto asInt = [](long v) { return static_cast<int>(std::clamp(v, -1L, 100000L)); };
    JnUiResolutionDlg dialog(asInt(path), asInt(profile), kvedGetKorvFrame());
    if (dialog.DoModal() != IDOK) return;

    zeva::roofui::setSurftabs(static_cast<short>(dialog.pathResolution()),
                              static_cast<short>(dialog.profileResolution()));
    JnUiDormexDialogManager::instance().saveSurftabDefaults(dialog.pathResolution(), dialog.profileResolution());

    // Every model-space entity is drawn again with the new tabulation; one that refuses
    // the write open (on a locked layer) is skipped.
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    KvDbBlockTableRecord* model = nullptr;
    if (kvdbOpenObject(model, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return;
    KvDbBlockTableRecordIterator* it = nullptr;
    if (model->newIterator(it) == Korv::eOk && it != nullptr) {
        for (; !it->done(); it->step()) {
            KvDbEntity* entity = nullptr;
            if (it->getEntity(entity, KvDb::kForWrite) != Korv::eOk || entity == nullptr) continue;
            entity->recordGraphicsModified(true);
            entity->close();
        }
    }
    delete it;
    model->close();
}
