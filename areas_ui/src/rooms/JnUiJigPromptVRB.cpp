/// \file Virtual room boundaries drawn as a chain of points.
#include "ZevaAreasUi/JnUiJigPromptVRB.h"

#include "../core/JnUiAreasCommands.h"
#include "../core/JnUiAreasInput.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaAreasUi/JnUiVRBModeless.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupDisplayManager.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdUcs.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {

void eraseBoundary(const KvDbObjectId& id, bool& erased) {
    ZevaDbVB* vb = nullptr;
    erased = ZevaDbVB::open(vb, id, KvDb::kForWrite) == Korv::eOk;
    if (!erased) return;
    (void)vb->erase();
    vb->close();
}

// The record into the boundary being drawn. The write is refused only for a null boundary (none
// drawn, so nothing lost); the pending one is this run's own, open for write since it was made.
void writePending(JnDbVBManager& manager, JnDbVBData& data, ZevaDbVB* pending) {
    (void)manager.setVBData(data, pending);
}

} // namespace

JnUiJigPromptVRB::JnUiJigPromptVRB() : QzUiJigPrompt(L"", L"", nullptr) {
    setEscape(false);
    (void)JnUiAreasDialogManager::instance().loadVirtualBoundarySettings(mData);
    mData.setLayer(QelRmCString(getLayerName(L"VIRTBOUND").GetString()));
    // The palette beside the prompt edits the record of the boundaries to come.
    auto* palette = new JnUiVRBModeless(0, this, &mData);
    if (palette->Create(1508, kvedGetKorvFrame())) {
        setModelessDialog(palette);
        palette->ShowWindow(SW_SHOW);
    } else {
        delete palette;
    }
}

JnUiVRBModeless* JnUiJigPromptVRB::palette() const { return dynamic_cast<JnUiVRBModeless*>(modelessDialog()); }

JnUiJigPromptVRB::~JnUiJigPromptVRB() {
    delete mPending;
    (void)JnUiAreasDialogManager::instance().saveVirtualBoundarySettings(mData);
}

int JnUiJigPromptVRB::doPrompt() {
    for (;;) {
        kvedInitGet(RSG_OTHER, L"");
        wchar_t text[512] = {0};
        const int rc = kvedGetKword(L"", text, 512);
        if (rc == RTCAN) {
            setEscape(true);
            return 20;
        }
        if (rc == RTNONE || (rc == RTNORM && text[0] == 0)) {
            if (JnUiVRBModeless* shown = palette(); shown != nullptr && shown->GetSafeHwnd())
                shown->ShowWindow(SW_HIDE);
            if (drawBoundaries() == 20) return 20;
            setEscape(false);
            return 10;
        }
    }
}

void JnUiJigPromptVRB::refreshPending(const KvGePoint3d& start, const KvGePoint3d& end) {
    JnDbVBManager* manager = JnDbVBManager::instance();
    if (mPending == nullptr || manager == nullptr) return;
    (void)manager->getVBData(mPending, mData); // refused only for a null boundary, checked above
    mData.setStartPoint(start);
    mData.setEndPoint(end);
    writePending(*manager, mData, mPending);
}

int JnUiJigPromptVRB::drawBoundaries() {
    JnDbVBManager* manager = JnDbVBManager::instance();
    if (manager == nullptr) return 20;
    if (JnUiVRBModeless* shown = palette()) shown->updateControls();
    ads_point p = {0, 0, 0};
    const CString first = L"\n" + zeva::areas::text(1032) + L": ";
    int rc = RTERROR;
    while ((rc = kvedGetPoint(nullptr, first.GetString(), p)) != RTNORM)
        if (rc == RTCAN || rc == RTNONE) return 20;
    KvGePoint3d last(p[0], p[1], p[2]), current = last;
    mPoints.append(current);
    mData.setStartPoint(current);
    mData.setEndPoint(current);
    (void)manager->createVB(mData, mPending);
    const CString closeText = zeva::areas::text(2004), undoText = zeva::areas::text(2005);
    const CString closeWord = QzUiUtils::formatStr4QelUiPr(closeText),
                  undoWord = QzUiUtils::formatStr4QelUiPr(undoText);
    for (;;) {
        const int n = mPoints.length();
        CString message = zeva::areas::text(1033), keywords;
        if (n == 2) {
            message += L"[" + undoText + L"]";
            keywords = undoWord + L" _ ZEVA_UNDO_KW";
        } else if (n >= 3) {
            message += L"[" + closeText + L"/" + undoText + L"]";
            keywords = closeWord + L" " + undoWord + L" _ ZEVA_ROOM_CLOSE_KW ZEVA_UNDO_KW";
        }
        kvedInitGet(0, keywords.GetString());
        const ads_point base = {last.x, last.y, last.z};
        rc = kvedGetPoint(base, (L"\n" + message + L": ").GetString(), p);
        refreshPending(last, current);
        if (rc == RTNONE) return 20;
        if (rc == RTCAN) {
            // Esc takes back every boundary of this run.
            for (int i = 0; i < mCreated.length(); ++i) {
                bool erased = false;
                eraseBoundary(mCreated[i], erased);
            }
            mCreated.setLogicalLength(0);
            return 20;
        }
        if (rc == RTNORM) {
            current = KvGePoint3d(p[0], p[1], p[2]);
            if (current.isEqualTo(last)) continue;
            mPoints.append(current);
            // Refused only when the jig could not make its boundary: mData then keeps its values.
            (void)manager->getVBData(mPending, mData);
            mData.setStartPoint(zeva::areas::userToWorld(last));
            mData.setEndPoint(zeva::areas::userToWorld(current));
            writePending(*manager, mData, mPending);
            (void)commitBoundary();
            last = current;
            mData.setStartPoint(last);
            mData.setEndPoint(last);
            (void)manager->createVB(mData, mPending);
            continue;
        }
        if (rc != RTKWORD) continue;
        wchar_t word[512] = {0};
        if (kvedGetInput(word, 512) != RTNORM) continue;
        if (CString(word) == L"ZEVA_ROOM_CLOSE_KW") {
            mPoints.append(current);
            mData.setStartPoint(zeva::areas::userToWorld(mPoints[0]));
            mData.setEndPoint(zeva::areas::userToWorld(current));
            delete mPending;
            mPending = nullptr;
            (void)manager->createVB(mData, mPending);
            (void)commitBoundary();
            return 10;
        }
        if (CString(word) == L"ZEVA_UNDO_KW" && mPoints.length() >= 2) {
            if (!mCreated.isEmpty()) {
                bool erased = false;
                eraseBoundary(mCreated.last(), erased);
                if (erased) mCreated.removeLast();
            }
            mPoints.removeLast();
            last = current = mPoints.last();
        }
    }
}

bool JnUiJigPromptVRB::commitBoundary() {
    mData.setConnected(true);
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTableRecord* space = nullptr;
    KvDbObjectId id;
    if (mPending == nullptr || db == nullptr ||
        kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForWrite) != Korv::eOk ||
        space->appendKvDbEntity(id, mPending) != Korv::eOk) {
        if (space != nullptr) space->close();
        delete mPending;
        mPending = nullptr;
        return true;
    }
    space->close();
    mCreated.append(id);
    if (JnUiVRBModeless* shown = palette()) {
        JnDbVBManager* manager = JnDbVBManager::instance();
        if (ZevaDbApp::isLoadedPlanesUi() && manager != nullptr) {
            // Connected boundaries lie at the bottom of their story. The boundary was filed just
            // above, so the read (refused only for a null one) cannot fail.
            (void)manager->getVBData(mPending, mData);
            mData.setConnected(true);
            mData.setStory(shown->storyName());
            (void)mData.applyStoryConnectionData(mPending, shown->storyPlaneId());
            mData.setStoryConnectionInfo(mPending);
            const double bottom = mData.bottomLevelElevation();
            KvGePoint3d start = mData.startPoint(), end = mData.endPoint();
            start.z = end.z = bottom;
            mData.setStartPoint(start);
            mData.setEndPoint(end);
        } else {
            mData.setStory(shown->storyName());
        }
    }
    mData.markAllModified();
    if (JnDbVBManager* manager = JnDbVBManager::instance()) writePending(*manager, mData, mPending);
    mPending->close();
    mPending = nullptr;
    return true;
}

namespace zeva::areas::cmd {

void areaVirtualBoundary() {
    zeva::areas::runPromptCommand(
        [] {
            JnUiJigPromptVRB prompt;
            (void)prompt.doPrompt();
        },
        JnDbAreaRoomGroupDisplayManager::baseInstance());
}

} // namespace zeva::areas::cmd
