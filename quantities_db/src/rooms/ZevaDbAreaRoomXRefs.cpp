/// \file Finding the bounding objects of an area room again after the drawing's
/// external references were attached, reloaded, unloaded or changed.
///
/// A reference that is only unloaded or whose file cannot be reached (an offline
/// drive) says nothing about its objects, so their entries stay; otherwise a save
/// in that state would lose the room's bounding objects for good. Entries go only
/// when the reference is loaded and the handle gives nothing or an erased object,
/// or when the reference itself has left the drawing.
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "core/ZevaQntXRefPair.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"
#include "kvdb/KvDbXrefObjectId.h"
#include "qelprofile/QelGeRing.h"

namespace zq {
namespace {

bool pathMatches(const QzArray<KvDbHandle>& own, const QzArray<KvDbHandle>& entry) {
    if (own.GetSize() != entry.GetSize()) return false;
    for (INT_PTR i = 0; i < own.GetSize(); ++i)
        if (!entry.contains(own[i])) return false;
    return true;
}

} // namespace

XRefPairState resolveXRefPair(KvDbObjectId& block, const KvDbHandle& handle, const KvDbHandle& insert,
                              const QzArray<KvDbHandle>* path, KvDbObjectId& object) {
    object = KvDbObjectId();
    KvDbBlockTableRecord* record = nullptr;
    if (block.isNull() || kvdbOpenObject(record, block, KvDb::kForRead) != Korv::eOk) {
        record = nullptr;
        const QzArray<xref>& refs = ZevaDbApp::getXRefsMap();
        for (INT_PTR i = 0; i < refs.GetSize(); ++i) {
            if (refs[i].refHandle != insert || (path != nullptr && !pathMatches(*path, refs[i].path))) continue;
            block = refs[i].defId;
            if (kvdbOpenObject(record, block, KvDb::kForRead) != Korv::eOk) record = nullptr;
            break;
        }
        if (record == nullptr) return XRefPairState::kGone;
    }
    const bool resolved = record->xrefStatus() == KvDb::kXrfResolved;
    record->close();
    if (!resolved) return XRefPairState::kUnavailable;
    KvDbXrefObjectId xid;
    if (xid.setXrefId(block, handle) != Korv::eOk || xid.resolveObjectId(object) != Korv::eOk || object.isNull() ||
        object.isErased()) {
        object = KvDbObjectId();
        return XRefPairState::kGone;
    }
    return XRefPairState::kResolved;
}

} // namespace zq

namespace {

// The references of the segments of every ring; a segment whose object is gone
// keeps its geometry and forgets its path as well.
void updateSegments(QelGeProfile& profile) {
    for (int r = 0; r < profile.numRings(); ++r) {
        QelGeRing* ring = profile.ringAt(r);
        for (int i = 0; i < ring->numSegments(); ++i) {
            auto* seg = dynamic_cast<ZevaGeSegment2d*>(ring->segmentAt(i));
            if (seg == nullptr || seg->xRefId().isNull()) continue;
            seg->updateXRefIds();
            if (seg->xRefId().isNull()) seg->setRefPath(QzArray<KvDbHandle>());
        }
    }
}

// Parallel bounding-object lists, from the last entry to the first.
void updateLists(KvArray<KvDbObjectId>& ids, QzArray<KvDbHandle>& handles, KvArray<KvDbObjectId>& xrefs,
                 QzArray<KvDbHandle>& xrefHandles, QzArray<QzArray<KvDbHandle>>& paths, bool matchPath) {
    const int n = ids.length();
    if (handles.GetSize() != n || xrefs.length() != n || xrefHandles.GetSize() != n || paths.GetSize() != n) return;
    for (int i = n - 1; i >= 0; --i) {
        if (xrefs[i].isNull()) continue;
        KvDbObjectId object;
        switch (zq::resolveXRefPair(xrefs[i], handles[i], xrefHandles[i], matchPath ? &paths[i] : nullptr, object)) {
        case zq::XRefPairState::kResolved: ids[i] = object; break;
        case zq::XRefPairState::kUnavailable: break;
        case zq::XRefPairState::kGone:
            ids.removeAt(i);
            handles.RemoveAt(i);
            xrefs.removeAt(i);
            xrefHandles.RemoveAt(i);
            paths.RemoveAt(i);
            break;
        }
    }
}

} // namespace

void ZevaDbAreaRoom::updateXRefIds() {
    assertWriteEnabled();
    updateLists(mF.walls, mF.wallHandles, mF.wallXRefs, mF.wallXRefHandles, mF.wallPaths, false);
    updateSegments(mF.profile);
    for (INT_PTR s = 0; s < mF.subAreas.GetSize(); ++s) {
        SubAreaData& sub = mF.subAreas[s];
        updateLists(sub.ids, sub.handles, sub.xRefIds, sub.xRefHandles, sub.refPathArray, true);
        updateSegments(sub.profile);
    }
}

namespace zq {

namespace {
int gResolveHandler = 0;
bool gRefreshing = false;

void onXRefsResolved(KvDbDatabase* db) {
    KvDbHostApplicationServices* services = kvdbHostApplicationServices();
    ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp();
    // A drawing still being read is refreshed when it is initialised.
    if (gRefreshing || app == nullptr || services == nullptr || services->workingDatabase() != db) return;
    struct Busy {
        Busy() { gRefreshing = true; }
        ~Busy() { gRefreshing = false; }
    } busy;
    app->updateXRefIds();
}
} // namespace

void watchXRefResolves(bool on) {
    if (gResolveHandler != 0) kvdbRemoveXrefResolveHandler(gResolveHandler);
    gResolveHandler = on ? kvdbAddXrefResolveHandler(&onXRefsResolved) : 0;
}

} // namespace zq
