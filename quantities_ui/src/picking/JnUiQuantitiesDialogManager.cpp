/// \file The quantities dialog manager: precisions, showing one object,
/// the criterion dialog and the highlights through external references.
#include "ZevaQuantitiesUi/JnUiQuantitiesDialogManager.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesUi/JnUiBPQ_SelCritDialog.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSubentHighlight.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/resbuf.h"
#include "mfcx/CWnd.h"

namespace {
// Deleted when the module goes.
std::unique_ptr<JnUiQuantitiesDialogManager> gQuantitiesDialogManager;

void redrawObject(const KvDbObjectId& id, int mode) {
    ads_name name = {0, 0};
    if (kvdbGetAdsName(name, id) == Korv::eOk) (void)kvedRedraw(name, mode);
}
} // namespace

JnUiQuantitiesDialogManager::JnUiQuantitiesDialogManager() = default;
JnUiQuantitiesDialogManager::~JnUiQuantitiesDialogManager() = default;

JnUiQuantitiesDialogManager& JnUiQuantitiesDialogManager::instance() {
    if (!gQuantitiesDialogManager) gQuantitiesDialogManager = std::make_unique<JnUiQuantitiesDialogManager>();
    return *gQuantitiesDialogManager;
}

void JnUiQuantitiesDialogManager::getPrecisions(double& length, double& area, double& volume,
                                                short* roundingType) const {
    length = area = volume = 2;
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead);
    if (vars == nullptr) {
        if (roundingType != nullptr) *roundingType = 0;
        return;
    }
    length = vars->lengthPrecision();
    volume = vars->volumePrecision();
    area = vars->areaPrecision();
    if (roundingType != nullptr) {
        *roundingType = 0;
        if (vars->useAreaRounding()) {
            *roundingType = static_cast<short>(vars->areaRoundingType());
            area = vars->areaRoundingValue();
        }
    }
    vars->close();
}

void JnUiQuantitiesDialogManager::showEntity(QzDbObjectId id) {
    // An empty line queued and read at once: the prompt below starts on a clean input line.
    if (KvApDocManager* docs = kvDocManagerPtr())
        (void)docs->sendStringToExecute(docs->curDocument(), L"\n", false, true, false);
    CWnd* commandLine = kvedGetKorvDockCmdLine();
    if (commandLine == nullptr) commandLine = kvedGetKorvFrame();
    if (commandLine != nullptr) commandLine->SetFocus();
    wchar_t answer[512] = {0};
    (void)kvedGetString(0, L"", answer);

    QzArray<entsFromXRef> highlights;
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    if (id.database() == working) redrawObject(id.getId(), 3);
    else highlightXRefEntity(id, highlights);

    const CString prompt = zeva::quantities::text(1003);
    for (;;) {
        answer[0] = 0;
        const int result = kvedGetString(1, prompt.GetString(), answer);
        if (result != RTNORM || answer[0] == 0) break;
    }
    redrawObject(id.getId(), 4);
    unhighlightXRefEntities(highlights);
}

void JnUiQuantitiesDialogManager::highlightXRefEntity(const QzDbObjectId& id, QzArray<entsFromXRef>& highlights) {
    KvDbObjectId reference = ZevaDbApp::getXRefIdFor(id);
    KvDbObjectIdArray path;
    path.append(reference);
    path.append(id.getId());
    const QzArray<xref>& map = ZevaDbApp::getXRefsMap();
    const QzArray<KvDbHandle>& handles = id.getRefPath();
    for (INT_PTR h = handles.GetSize() - 1; h >= 0; --h) {
        INT_PTR found = -1;
        for (INT_PTR e = 0; e < map.GetSize() && found < 0; ++e)
            if (map[e].refHandle == handles[h]) found = e;
        if (found < 0) break;
        path.insertAt(0, map[found].refId);
        reference = map[found].refId;
    }
    KvDbFullSubentPath full;
    for (int i = 0; i < path.length(); ++i) full.objectIds.push_back(path[i]);
    (void)kvedHighlightSubentPath(reference, full, true);
    entsFromXRef record;
    record.refId = reference;
    record.path = path;
    record.entityId = id.getId();
    highlights.Add(record);
}

void JnUiQuantitiesDialogManager::unhighlightXRefEntities(const QzArray<entsFromXRef>& highlights) {
    for (INT_PTR i = 0; i < highlights.GetSize(); ++i) {
        KvDbFullSubentPath full;
        for (int k = 0; k < highlights[i].path.length(); ++k) full.objectIds.push_back(highlights[i].path[k]);
        (void)kvedHighlightSubentPath(highlights[i].refId, full, false);
    }
}

bool JnUiQuantitiesDialogManager::editSelectionCriteria(JnDbSelectionData& selection, int& criterion) {
    JnUiBPQ_SelCritDialog dialog(nullptr);
    dialog.setSelectionData(selection, criterion);
    if (dialog.DoModal() != IDOK) return false;
    return dialog.getSelectionData(selection, criterion);
}
