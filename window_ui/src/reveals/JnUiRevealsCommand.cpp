/// \file "ZEVA_PARAMETRICALREVEALS": the reveals of the selected anchored
/// openings edited in the reveals dialog and applied through the window service.
#include "ZevaWindowUi/JnUiCmdWindow.h"

#include "ZevaBaseDb/JnDbWindowManager.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaWindowUi/JnUiParametricalRevealsDlg.h"
#include "ZevaWindowUi/JnUiWindowDialogManager.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelUiSelection.h"

namespace {

bool isAnchored(const KvDbObjectId& id) {
    QelDbGeo* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    const KvDbObjectId anchor = object->anchorId();
    object->close();
    return !anchor.isNull() && anchor.isValid();
}

} // namespace

void zeva::window::cmdParametricalReveals() {
    const QzUiSelectionText::InForce selectionTexts;
    QelUiSelectionPrompt select(text(1005).GetString(), {QelDbWindow::desc(), QelDbDoor::desc(), QelDbOpening::desc(),
                                                         QelDbWindowAssembly::desc()});
    KvDbObjectIdArray picked;
    for (;;) {
        const int rc = select.run();
        if (rc == QelUiPrompt::kCancel) return;
        if (rc == QelUiPrompt::kValid) picked = select.ids();
        if (rc == QelUiPrompt::kValid || rc == QelUiPrompt::kEmpty) break;
    }
    KvDbObjectIdArray openings;
    for (int i = 0; i < picked.length(); ++i)
        if (isAnchored(picked[i])) openings.append(picked[i]);
    if (openings.isEmpty()) {
        failCommand({4008});
        return;
    }

    JnUiWindowDialogManager& settings = JnUiWindowDialogManager::instance();
    int applyTo = 1;
    settings.getRevealsApplyTo(applyTo);
    JnDbRevealsData data;
    if (!JnDbWindowManager::instance().getRevealsDataOfSelection(openings, data)) settings.getRevealsData(data);

    JnUiParametricalRevealsDlg dialog(nullptr);
    dialog.setData(data, applyTo);
    if (dialog.DoModal() != IDOK) return;
    dialog.getData(data, applyTo);

    QzDbLayerManager_& layers = QzDbLayerManager_::instance();
    (void)layers.unlockAllLayers(true);
    int perObject = applyTo;
    const bool applied = JnDbWindowManager::instance().applyRevealsData(data, openings, perObject) == Korv::eOk;
    (void)layers.unlockAllLayers(false);
    settings.setRevealsApplyTo(static_cast<short>(applyTo));
    settings.setRevealsData(data);
    if (!applied) failCommand({4009});
}

void JnUiCmdWindow::reveals() { zeva::window::cmdParametricalReveals(); }
