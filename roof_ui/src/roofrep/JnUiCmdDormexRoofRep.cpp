/// \file The roof-representation commands: "ZEVA_ROOFREP" stores a chosen German roof
/// representation on roofs and the objects under them, "ZEVA_UNDOROOFREP" switches the
/// drawing's German representation or removes the stored data from chosen objects.
/// Both need the priorities module and end silently without it.
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "ZevaRoofUi/JnUiRoofCommandHelpers.h"
#include "ZevaRoofUi/JnUiRoofRepDlg.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelUiPrompts.h"

void JnUiCmdDormex::roofRep() {
    // Looked up on every run: a pointer kept across runs would outlive an unloaded module.
    ZevaIfPriorities* service = queryIfPriorities();
    if (service == nullptr) return;
    JnUiRoofRepSettings settings(*service);
    JnUiDormexDialogManager& dialogs = JnUiDormexDialogManager::instance();
    (void)dialogs.loadRoofRepSettings(settings);
    if (!dialogs.editRoofRepresentation(settings)) return;
    (void)dialogs.saveRoofRepSettings(settings);
    if (zeva::roofui::applyRoofRep(*service, settings)) zeva::roofui::regenAll();
}

void JnUiCmdDormex::undoRoofRep() {
    ZevaIfPriorities* service = queryIfPriorities();
    if (service == nullptr) return;
    QelUiKeywordList keywords(L"ZevaRoofUi");
    keywords.add(2012, L"ZEVA_RRRP_KW");
    QelUiKeywordPrompt switchPrompt(zeva::roofui::text(1029).GetString());
    keywords.addTo(switchPrompt);
    const int answer = switchPrompt.run();
    if (answer == QelUiPrompt::kCancel) return;
    if (answer == QelUiPrompt::kValid) {
        service->toggleGermanRep();
        zeva::roofui::regenAll();
        return;
    }
    // Enter: the objects to free from the representation.
    const QzUiSelectionText::InForce selectionTexts;
    QelUiSelectionPrompt selection(zeva::roofui::text(1021).GetString(),
                                   {QelDbRoof::desc(), QelDbRoofSlab::desc(), QelDbMassElem::desc(), QelDbWall::desc(),
                                    QelDbWindow::desc(), QelDbWindowAssembly::desc()});
    if (selection.run() != QelUiPrompt::kValid) return;
    const KvDbObjectIdArray& ids = selection.ids();
    QzVoDRecordManager& records = QzVoDRecordManager::instance();
    for (int i = 0; i < ids.length(); ++i) {
        (void)records.removeXRecord(ids[i], L"GERMAN_ROOF_REP_DATA");
        (void)records.removeXRecord(ids[i], L"GERMAN_ROOF_REP_DATA_EX");
    }
    (void)service->removeRepAccToGermanStd(ids);
    zeva::roofui::regenAll();
}
