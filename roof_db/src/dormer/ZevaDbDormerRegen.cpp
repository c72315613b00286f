/// \file The dormer's answer to its master roof's changes: regenerating its roof, walls and
/// window through the dormer manager and the element managers.
#include <memory>

#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofDb/JnDbDormerWallManager.h"
#include "ZevaRoofDb/JnDbDormerWindowAssemblyManager.h"
#include "ZevaRoofDb/JnDormerErrorStatus.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/transcript.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelResMgr.h"
#include "qelprofile/QelGeProfile.h"

namespace {
bool isErasedId(const KvDbObjectId& id) { return !id.isNull() && id.isErased(); }
bool anyErased(const KvArray<KvDbObjectId>& ids) {
    for (int i = 0; i < ids.length(); ++i)
        if (isErasedId(ids[i])) return true;
    return false;
}

// The master roof classes a dormer follows, exactly (derived classes are other objects).
bool isMasterRoofClass(const KvRxClass* c) {
    static KvRxClass* const roof = QelDbRoof::desc();
    static KvRxClass* const slab = QelDbRoofSlab::desc();
    static KvRxClass* const mass = QelDbMassElem::desc();
    return c != nullptr && (c == roof || c == slab || c == mass);
}

// The dormer an element is anchored to; null when the element or its dormer anchor is missing.
KvDbObjectId dormerOf(const KvDbObjectId& element) {
    QelDbGeo* geo = nullptr;
    if (element.isNull() || kvdbOpenObject(geo, element, KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
    const KvDbObjectId anchorId = geo->anchorId();
    geo->close();
    KvDbObject* anchor = nullptr;
    if (anchorId.isNull() || kvdbOpenObject(anchor, anchorId, KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
    KvDbObjectId dormer;
    if (ZevaDbAnchorRoofToDormer::cast(anchor) != nullptr || ZevaDbAnchorWallToDormer::cast(anchor) != nullptr)
        dormer = static_cast<QelDbAnchorToRef*>(anchor)->referenceId();
    anchor->close();
    return dormer;
}

// Whether the roof or a wall the dormer names is anchored to another dormer: a dormer copied
// alone still names its original's elements, which are not its own to rebuild.
bool namesElementsOfAnother(const KvDbObjectId& self, const JnDbDormerData& data) {
    const auto another = [&](const KvDbObjectId& element) {
        const KvDbObjectId owner = dormerOf(element);
        return !owner.isNull() && owner != self;
    };
    if (another(data.roofData().roofId())) return true;
    for (int i = 0; i < data.wallsId().length(); ++i)
        if (another(data.wallsId()[i])) return true;
    return false;
}

// A dormer that names no roof, wall or window: a copy that did not fit where it was put.
bool namesNoElements(const JnDbDormerData& data) {
    return data.roofData().roofId().isNull() && data.wallsId().isEmpty() && data.windowsId().isEmpty();
}

} // namespace

bool ZevaDbDormer::upgradeOpenIsNeeded() const {
    assertReadEnabled();
    if (isErasedId(mRoofId)) return true;
    if (!mCreateWalls) return false;
    return anyErased(mWallIds) || (mCreateWindow && anyErased(mWindowIds));
}

void ZevaDbDormer::message(const KvDbObject* notifier, int kind, int flags, int& result) {
    if (dormerContext() == kContextRegenerating || dormerContext() == kContextEditing) return;
    const DormerContext previous = dormerContext();
    setDormerContext(kContextNotifying);
    QelDbLayoutGrid2d::message(notifier, kind, flags, result);
    setDormerContext(previous);
    // An undo puts the elements back together with the roof: nothing to regenerate.
    if (isErased() || notifier == nullptr || notifier->isUndoing()) return;
    if (!isMasterRoofClass(notifier->isA())) return;
    if (notifier->objectId() != masterRoofId()) return;
    if (upgradeOpenIsNeeded()) (void)updateDormerElements(false);
    else (void)updateDormerElements2();
}

Korv::ErrorStatus ZevaDbDormer::updateDormerElements(bool noWallRefit) { return regenerate(false, noWallRefit); }
Korv::ErrorStatus ZevaDbDormer::updateDormerElements2() { return regenerate(true, true); }

Korv::ErrorStatus ZevaDbDormer::regenerate(bool second, bool noWallRefit) {
    setDormerContext(kContextRegenerating);
    JnDbDormerManager& manager = JnDbDormerManager::instance();
    JnDbDormerWindowAssemblyManager::instance().setOwnerObject(this);
    Korv::ErrorStatus es = Korv::eOk;
    bool upgraded = false;
    try {
        JnDbDormerData data;
        const ZevaDbDormer* self = this;
        es = manager.getEntityData(self, data, nullptr);
        // A dormer copied alone gets elements of its own: it lets go of its original's (the second
        // pass leaves them alone) and has its roof, walls and window made afresh below; so does a
        // copy left without elements once an edit puts it where it fits.
        const bool ownElementsMissing =
            es == Korv::eOk && (namesElementsOfAnother(objectId(), data) || namesNoElements(data));
        if (ownElementsMissing && second) es = Korv::eNotApplicable;
        if (ownElementsMissing && es == Korv::eOk) {
            data.roofData().setRoofId(KvDbObjectId());
            data.setWindowsId(KvArray<KvDbObjectId>());
            data.setRecreateFlag(true);
            // The refit of three walls not made yet only checks that the copy fits where the
            // command put it, as it checks a moved dormer.
            KvArray<KvDbObjectId> none;
            for (int i = 0; i < 3; ++i) none.append(KvDbObjectId());
            data.setWallsId(none);
            // Opened for write by its caller, the refit cannot run: the copy is built unchecked.
            if (isWriteEnabled()) noWallRefit = true;
        }
        if (es == Korv::eOk && !second && !noWallRefit) {
            es = JnDbDormerWallManager::instance().fitWallsToDormer(this, data);
            if (es != Korv::eOk) {
                // A dormer moved, mirrored or copied (wholly or partly) off its roof finds no face
                // under it: the user is told it does not fit there on its roof. Any other failure
                // that is no dormer status is said by the host's status text, never by an empty line.
                const CString text =
                    JnDormerErrorStatus::errorMessageDormer(es == Korv::eNothingThere ? zr::eDoesNotFitThere : es);
                kvutPrintf(L"%ls\n", text.IsEmpty() ? QelResMgr::statusText(es) : text.GetString());
            }
        }
        if (ownElementsMissing && !second) {
            // Whether or not it fits, the copy names none of its original's elements any more: a
            // copy that does not fit stays where the command put it, without elements.
            Korv::ErrorStatus let = Korv::eOk;
            if (!isWriteEnabled()) {
                let = upgradeOpen();
                upgraded = let == Korv::eOk;
            }
            if (let == Korv::eOk) {
                setRoofId(KvDbObjectId());
                let = setWallIds(KvArray<KvDbObjectId>());
                setWindowIds(KvArray<KvDbObjectId>());
            }
            data.setWallsId(KvArray<KvDbObjectId>());
            if (es == Korv::eOk) es = let;
        }
        if (es == Korv::eOk && !second && !isWriteEnabled()) {
            es = upgradeOpen();
            upgraded = es == Korv::eOk;
        }
        if (es == Korv::eOk) {
            std::unique_ptr<QelGeProfile> profile;
            if (data.shape() == kTrapezoid) {
                JnDbDormerWindowAssemblyManager::instance().setDefaultStyleId(data.windowData().styleId());
                JnDbDormerWindowAssemblyManager::instance().setMode(data.createWindows() ? 1 : 0);
                profile = JnDbDormerWallManager::instance().frontWallFaceProfile(data);
                JnDbDormerWindowAssemblyManager::instance().setPreviousWallProfile(profile.get());
            }
            ZevaDbDormer* me = this;
            if (second) (void)manager.updateDormerElements(me, data);
            else (void)manager.applyEntityData(me, data, false, false);
            manager.applyRoofRepToDormer(this);
            JnDbDormerWindowAssemblyManager::instance().setDefaultStyleId(KvDbObjectId());
            JnDbDormerWindowAssemblyManager::instance().setMode(-1);
            JnDbDormerWindowAssemblyManager::instance().setPreviousWallProfile(nullptr);
        }
    } catch (...) {
        // An element manager that fails by throwing ends the regeneration like any failure.
        JnDbDormerWindowAssemblyManager::instance().setPreviousWallProfile(nullptr);
        if (es == Korv::eOk) es = Korv::eBadInput;
    }
    if (upgraded) {
        const Korv::ErrorStatus down = downgradeOpen();
        if (es == Korv::eOk) es = down;
    }
    JnDbDormerWindowAssemblyManager::instance().setOwnerObject(nullptr);
    setDormerContext(kContextNone);
    return es;
}
