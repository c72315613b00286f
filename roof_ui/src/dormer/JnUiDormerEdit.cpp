/// \file The dormer edit of the modify command and the pick of a dormer whose
/// data the dialog takes over.
#include "ZevaBaseDb/JnDbWindowManager.h"
#include "ZevaBaseDb/QzDbFillingStyleData.h"
#include <memory>

#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofDb/JnDbDormerWallManager.h"
#include "ZevaRoofDb/JnDbDormerWindowAssemblyManager.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdFrame.h"
#include "kvwin/windows.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelRmCString.h"
#include "qelbase/QelUiSelection.h"
#include "qelprofile/QelGeProfile.h"

namespace {

bool hasRevealShape(const JnDbRevealsData& r) {
    return r.side != JnDbRevealsData::kSide0 || r.bevel != JnDbRevealsData::kBevel0 ||
           r.quoin != JnDbRevealsData::kQuoin0;
}

// Reads the dormer with the window-assembly manager naming it as the owner; false when it does not open
// or its record cannot be read.
bool readDormer(const KvDbObjectId& id, JnDbDormerData& data) {
    ZevaDbDormer* dormer = nullptr;
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    dormer = ZevaDbDormer::cast(object);
    if (dormer == nullptr) {
        object->close();
        return false;
    }
    JnDbDormerWindowAssemblyManager& windows = JnDbDormerWindowAssemblyManager::instance();
    windows.setOwnerObject(dormer);
    const ZevaDbDormer* read = dormer;
    const Korv::ErrorStatus es = JnDbDormerManager::instance().getEntityData(read, data, nullptr);
    windows.setOwnerObject(nullptr);
    dormer->close();
    return es == Korv::eOk;
}

// A window without reveals takes the default reveal dimensions into the dialog.
void fillDefaultReveals(JnDbDormerData& data) {
    JnDbDormerWindowAssemblyData window(data.windowData());
    if (hasRevealShape(window.revealsData())) return;
    JnDbRevealsData reveals;
    zeva::roofui::readDefaultReveals(reveals);
    window.setRevealsData(reveals);
    data.setWindowData(window);
}

// The first window of the dormer gets its remembered opening end cap back.
void restoreEndcap(const KvDbObjectId& windowId, const KvDbObjectId& endcap) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, windowId, KvDb::kForRead) != Korv::eOk) return;
    const QelDbGeo* opening = QelDbWindow::cast(object) != nullptr || QelDbWindowAssembly::cast(object) != nullptr
                                  ? QelDbGeo::cast(object)
                                  : nullptr;
    const KvDbObjectId anchorId = opening != nullptr ? opening->anchorId() : KvDbObjectId();
    object->close();
    KvDbObject* anchor = nullptr;
    if (anchorId.isNull() || kvdbOpenObject(anchor, anchorId, KvDb::kForWrite) != Korv::eOk) return;
    if (auto* wallAnchor = QelDbAnchorOpeningToWall::cast(anchor)) wallAnchor->setEndcapOverride(endcap);
    anchor->close();
}

// Applies the record to one dormer; a refusal prints its text and puts the saved data back.
void applyTo(const KvDbObjectId& id, JnDbDormerData& data, JnDbDormerData& saved) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForWrite) != Korv::eOk) return;
    ZevaDbDormer* dormer = ZevaDbDormer::cast(object);
    if (dormer == nullptr) {
        object->close();
        return;
    }
    JnDbDormerManager& manager = JnDbDormerManager::instance();
    // A master roof that cannot be read (or has no body) leaves the placement the dormer stores: the edit is applied
    // there, and applyEntityData below says its own refusal.
    (void)manager.getDormerCalculation(data, false, nullptr, false);
    JnDbDormerWindowAssemblyManager& windows = JnDbDormerWindowAssemblyManager::instance();
    windows.setOwnerObject(dormer);
    const Korv::ErrorStatus status = manager.applyEntityData(dormer, data, false, true);
    if (status != Korv::eOk) {
        kvutPrintf(L"\n%s", zeva::roofui::getDormerErrorText(static_cast<int>(status)).GetString());
        saved.markAllModified();
        (void)manager.applyEntityData(dormer, saved, false, true);
    }
    windows.setOwnerObject(nullptr);
    KvDbObjectId dormerId;
    {
        ZevaDbDormer::setDormerContext(ZevaDbDormer::kContextEditing);
        dormerId = dormer->objectId();
        dormer->close();
        ZevaDbDormer::setDormerContext(ZevaDbDormer::kContextNone);
    }
    manager.applyRoofRepToDormer(dormerId);
}

} // namespace

bool zeva::roofui::pickDormerData(JnDbDormerData& data) {
    const QzUiSelectionText::InForce selectionTexts;
    QelUiEntityPrompt prompt(text(1008).GetString(), {ZevaDbDormer::desc()}, true);
    if (prompt.run() != QelUiPrompt::kValid) return false;
    if (!readDormer(prompt.id(), data)) return false;
    fillDefaultReveals(data);
    return true;
}

int JnUiCmdDormex::editDormers(const KvDbObjectIdArray& ids) {
    const int n = ids.length();
    if (n == 0) return 0;
    // Every dormer as it is now; the first is the one the others are compared with.
    std::vector<JnDbDormerData> saved(static_cast<size_t>(n));
    if (!readDormer(ids[0], saved[0])) return 0;
    JnDbDormerData first(saved[0]);
    for (int i = 1; i < n; ++i) {
        if (!readDormer(ids[i], saved[static_cast<size_t>(i)])) return 0;
        first.compare(saved[static_cast<size_t>(i)]);
    }
    if (first.multipleSelState() != 0) {
        QelRmCString question;
        question.loadString(L"ZevaBaseUi", 10428);
        CWnd* frame = kvedGetKorvFrame();
        if (::MessageBoxW(frame != nullptr ? frame->GetSafeHwnd() : nullptr, question.GetString(), L"Korvex",
                          MB_YESNO | MB_ICONQUESTION) != IDYES)
            return 0;
    }
    JnDbDormerData edited;
    if (!readDormer(ids[0], edited)) return 0;
    JnDbDormerWindowAssemblyManager& windows = JnDbDormerWindowAssemblyManager::instance();
    // A trapezoid dormer whose window style stays re-uses its front wall's face for the window.
    std::unique_ptr<QelGeProfile> frontWallFace;
    if (static_cast<int>(edited.shape()) == 1) {
        windows.setDefaultStyleId(edited.windowData().styleId());
        windows.setMode(edited.createWindows() ? 1 : 0);
        frontWallFace = JnDbDormerWallManager::instance().frontWallFaceProfile(edited);
        if (frontWallFace != nullptr) windows.setPreviousWallProfile(frontWallFace.get());
    }
    fillDefaultReveals(edited);
    const JnDbRevealsData editedReveals = edited.windowData().revealsData();

    // What each dormer's window shows now, an empty entry for a dormer that does not open.
    std::vector<JnDbRevealsData> reveals(static_cast<size_t>(n));
    std::vector<KvDbObjectId> endcaps(static_cast<size_t>(n));
    std::vector<bool> remembered(static_cast<size_t>(n), false);
    for (int i = 0; i < n; ++i) {
        JnDbDormerData d;
        if (!readDormer(ids[i], d)) continue;
        const JnDbRevealsData own = d.windowData().revealsData();
        reveals[static_cast<size_t>(i)] = hasRevealShape(own) ? own : editedReveals;
        endcaps[static_cast<size_t>(i)] = d.windowData().endcapStyleId();
        remembered[static_cast<size_t>(i)] = true;
    }

    if (JnUiDormexDialogManager::instance().showDormerPropertySheet(1, edited)) {
        JnUiDormexDialogManager::instance().saveDormerDefaults(edited);
        for (int u = 0; u < n; ++u) {
            JnDbDormerData& own = saved[static_cast<size_t>(u)];
            JnDbDormerData w(edited);
            if (n >= 2) {
                // Each dormer keeps its own place, roof and walls, at the edited length.
                w.markAllModified();
                w.setFirstPointTransf(own.firstPointTransf());
                const KvGeVector3d along = (own.secondPointTransf() - own.firstPointTransf()).normal();
                w.setSecondPointTransf(own.firstPointTransf() + along * edited.length());
                w.setDirectionX(own.directionX());
                w.setWallsDirection(own.wallsDirection());
                w.setIsClockWise(own.isClockWise());
                w.setMasterRoofBody(own.masterRoofBody());
                w.setMasterRoofElevation(own.masterRoofElevation());
                w.setMasterRoofId(own.masterRoofId());
                w.setSelectedFaces(own.selectedFaces());
                w.roofData().setRoofId(own.roofData().roofId());
                w.setWallsId(own.wallsId());
                w.setWindowsId(own.windowsId());
            } else if (w.shape() != own.shape()) {
                w.markAllModified();
            }
            applyTo(ids[u], w, own);
            const JnDbRevealsData& chosen = w.windowData().revealsData();
            if (w.windowsId().isEmpty() || !hasRevealShape(chosen) || !remembered[static_cast<size_t>(u)]) continue;
            if (chosen != reveals[static_cast<size_t>(u)])
                (void)JnDbWindowManager::instance().applyRevealsToOpening(w.windowsId()[0], chosen);
            else restoreEndcap(w.windowsId()[0], endcaps[static_cast<size_t>(u)]);
        }
    }
    windows.setDefaultStyleId(KvDbObjectId());
    windows.setMode(-1);
    if (frontWallFace != nullptr) windows.setPreviousWallProfile(nullptr);
    return 1;
}
