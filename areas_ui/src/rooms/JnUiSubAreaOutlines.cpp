/// \file Sub-areas from points: an outline drawn point by point, the holes of
/// picked slabs and the regions under roofs.
#include <vector>

#include "../core/JnUiAreasInput.h"
#include "JnUiSubAreaWork.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbSlab.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

using SubAreaData = JnDbAreaRoomData::SubAreaData;

namespace zeva::areas::subareas {

namespace {

const wchar_t* const kUndoKeyword = L"ZEVA_UNDO_KW";
const wchar_t* const kCloseKeyword = L"ZEVA_ROOM_CLOSE_KW";

// The outline being drawn: a polyline that joins the drawing with its second
// vertex and leaves it again when the drawing is cancelled.
class DrawnOutline {
public:
    DrawnOutline() = default;
    ~DrawnOutline() = default;
    DrawnOutline(const DrawnOutline&) = delete;
    DrawnOutline& operator=(const DrawnOutline&) = delete;

    void start(const KvGePoint3d& first) {
        mFirst = first;
        mPoints.assign(1, first);
        erase();
    }
    size_t size() const { return mPoints.size(); }
    const KvGePoint3d& last() const { return mPoints.back(); }
    const KvGePoint3d& first() const { return mFirst; }
    const KvDbObjectId& id() const { return mId; }

    // Adds a vertex (a repeated point adds none); false when the polyline could
    // not be written.
    bool add(const KvGePoint3d& point) {
        if (point.isEqualTo(mPoints.back())) return true;
        mPoints.push_back(point);
        if (mId.isNull()) return mPoints.size() < 2 || post();
        KvDbPolyline* polyline = nullptr;
        if (kvdbOpenObject(polyline, mId, KvDb::kForWrite) != Korv::eOk) return false;
        const Korv::ErrorStatus es =
            polyline->addVertexAt(polyline->numVerts(), KvGePoint2d(point.x, point.y), 0.0, -1.0, -1.0);
        polyline->close();
        return es == Korv::eOk;
    }
    // Takes the last vertex back; from two vertices the outline starts again at
    // its first point and leaves the drawing.
    void undo() {
        if (mPoints.size() <= 2) {
            start(mFirst);
            return;
        }
        mPoints.pop_back();
        KvDbPolyline* polyline = nullptr;
        if (kvdbOpenObject(polyline, mId, KvDb::kForWrite) != Korv::eOk) return;
        (void)polyline->removeVertexAt(polyline->numVerts() - 1);
        polyline->close();
    }
    bool close() {
        KvDbPolyline* polyline = nullptr;
        if (mId.isNull() || kvdbOpenObject(polyline, mId, KvDb::kForWrite) != Korv::eOk) return false;
        polyline->setClosed(true);
        polyline->close();
        return true;
    }
    void erase() {
        if (mId.isNull()) return;
        KvDbEntity* polyline = nullptr;
        if (kvdbOpenObject(polyline, mId, KvDb::kForWrite) == Korv::eOk) {
            (void)polyline->erase();
            polyline->close();
        }
        mId = KvDbObjectId();
    }

private:
    bool post() {
        KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
        auto* polyline = new KvDbPolyline;
        if (db != nullptr) polyline->setDatabaseDefaults(db);
        for (size_t i = 0; i < mPoints.size(); ++i)
            (void)polyline->addVertexAt(static_cast<unsigned>(i), KvGePoint2d(mPoints[i].x, mPoints[i].y), 0.0,
                                        -1.0, -1.0);
        KvDbBlockTableRecord* space = nullptr;
        if (db == nullptr || kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForWrite) != Korv::eOk ||
            space->appendKvDbEntity(mId, polyline) != Korv::eOk) {
            if (space != nullptr) space->close();
            delete polyline;
            mId = KvDbObjectId();
            return false;
        }
        space->close();
        polyline->close();
        return true;
    }

    KvGePoint3d mFirst;
    std::vector<KvGePoint3d> mPoints;
    KvDbObjectId mId;
};

CString keywordWord(unsigned textId) { return QzUiUtils::formatStr4QelUiPr(zeva::areas::text(textId)); }

} // namespace

void drawOutline(const Context& context) {
    QzUiUtils::initCommand();
    ads_point p = {0, 0, 0};
    const CString first = L"\n" + zeva::areas::text(1010) + L": ";
    for (;;) {
        const int rc = kvedGetPoint(nullptr, first.GetString(), p);
        if (rc == RTCAN) return;
        if (rc == RTNORM) break;
    }
    DrawnOutline outline;
    outline.start(zeva::areas::userToWorld(KvGePoint3d(p[0], p[1], p[2])));
    const CString undo = keywordWord(2005), close = keywordWord(2004);
    for (bool finished = false; !finished;) {
        // The keywords follow the vertices drawn so far: none for the first
        // point, undo from the second, close and Enter from the third.
        CString message = zeva::areas::text(1012), keywords;
        int flags = RSG_NONULL;
        if (outline.size() == 2) {
            message += L" [" + undo + L"]";
            keywords = undo + L" _ " + kUndoKeyword;
        } else if (outline.size() > 2) {
            message += L" [" + undo + L"/" + close + L"]";
            keywords = undo + L" " + close + L" _ " + kUndoKeyword + L" " + kCloseKeyword;
            flags = 0;
        }
        const KvGePoint3d base = zeva::areas::convertPoint(outline.last(), 0, 1);
        const ads_point basePoint = {base.x, base.y, base.z};
        kvedInitGet(flags, keywords.IsEmpty() ? nullptr : keywords.GetString());
        const int rc = kvedGetPoint(basePoint, (L"\n" + message + L": ").GetString(), p);
        if (rc == RTCAN) {
            outline.erase();
            return;
        }
        if (rc == RTNORM) {
            if (!outline.add(zeva::areas::userToWorld(KvGePoint3d(p[0], p[1], p[2])))) {
                outline.erase();
                return;
            }
            continue;
        }
        CString word;
        if (rc == RTKWORD) {
            wchar_t text[512] = {0};
            if (kvedGetInput(text, 512) == RTNORM) word = text;
        }
        if (word == kUndoKeyword) {
            outline.undo();
            continue;
        }
        if ((rc == RTNONE || word == kCloseKeyword) && outline.size() > 2) finished = true;
    }
    if (!outline.close()) {
        outline.erase();
        return;
    }
    KvDbPolyline* polyline = nullptr;
    if (kvdbOpenObject(polyline, outline.id(), KvDb::kForRead) != Korv::eOk) return;
    QelGeProfile contour;
    const bool found = polylineBaseContour(polyline, contour);
    polyline->close();
    if (!found) return;
    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    SubAreaData record;
    record.name = nextName(5014, manager.drawnOutlineCounter);
    record.profile = contour;
    record.profile.transformBy(context.toRoom);
    manager.workingSubAreas.Add(record);
    // The outline stays in the drawing as the user drew it.
}

namespace {

// The index of every hole ring of the slab's outline (from 1) that holds the
// point (slab coordinates) or passes closer than 0.05 to it.
std::vector<int> holesAt(const QelGeProfile& outline, const KvGePoint2d& point, bool& tested) {
    std::vector<int> hits;
    tested = false;
    for (int r = 1; r < outline.numRings(); ++r) {
        const QelGeRing* ring = outline.ringAt(r);
        if (ring == nullptr) continue;
        tested = true;
        const QelGeRing::PointLocation where = ring->pointLocation(point);
        if (where == QelGeRing::kOnVertex || where == QelGeRing::kOnSegment || where == QelGeRing::kInside ||
            ring->distanceTo(point) < 0.05)
            hits.push_back(r);
    }
    return hits;
}

} // namespace

void pickSlabHoles(const Context& context) {
    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    Highlights highlights;
    const CString prompt = L"\n" + zeva::areas::text(1121) + L": ";
    for (;;) {
        kvcore::NestedPick pick;
        const int rc = kvcore::getNestedEntity(prompt.GetString(), pick);
        if (rc == RTCAN) return;
        if (rc != RTNORM) continue;
        if (pick.nesting == 1) {
            zeva::areas::printMessage(4049);
            continue;
        }
        // The prompt answers slabs only.
        KvDbObject* probe = nullptr;
        if (kvdbOpenObject(probe, pick.id, KvDb::kForRead) != Korv::eOk) return;
        const bool isSlab = probe->isA() == QelDbSlab::desc();
        probe->close();
        if (!isSlab) continue;
        if (context.refurbish != nullptr && context.considerRefurbishment) {
            const int state = refurbishState(context, pick.id);
            if (context.ignoreDemolished && state == 0) {
                zeva::areas::printMessage(4045);
                continue;
            }
            if (!context.ignoreDemolished && state == 2) {
                zeva::areas::printMessage(4046);
                continue;
            }
        }
        const std::vector<KvDbObjectId> containers =
            pick.nesting == 2 ? pick.containers : std::vector<KvDbObjectId>();
        highlights.add(pick.id, containers);
        const Reference reference = referenceOf(containers);
        const xref* entry = matchingEntry(context, pick.id, reference.reference, reference.path);
        TemporaryCopies copies;
        KvDbObjectId working = pick.id;
        if (!containers.empty()) {
            working = copies.copy(pick.id, reference);
            if (working.isNull()) return;
        }
        QelDbSlab* slab = nullptr;
        if (kvdbOpenObject(slab, working, KvDb::kForRead) != Korv::eOk) return;
        KvGePoint3d point = zeva::areas::userToWorld(pick.point);
        const KvGePlane plane = slab->plane();
        point = point.project(plane, KvGeVector3d::kZAxis);
        const KvGeMatrix3d toWorld = slab->getEcs();
        point.transformBy(toWorld.inverse());
        bool tested = false;
        const std::vector<int> hits = holesAt(slab->outline(), KvGePoint2d(point.x, point.y), tested);
        for (const int r : hits) {
            zeva::areas::printMessage(1123);
            SubAreaData record;
            QelGeRing ring(*slab->outline().ringAt(r));
            if (ring.area() < 0.0) ring.reverse();
            (void)record.profile.appendRing(ring);
            record.profile.transformBy(toWorld);
            record.profile.transformBy(context.toRoom);
            record.name = nextName(5061, manager.slabHoleCounter);
            addSourceObject(record, pick.id, entry);
            record.index = r;
            record.refurbishClassification = singleObjectClass(context, pick.id);
            manager.workingSubAreas.Add(record);
        }
        if (tested && hits.empty()) {
            zeva::areas::printMessage(1124);
            highlights.removeLast();
        }
        slab->close();
    }
}

void pickRoofRegions(const Context& /*context*/) {}

} // namespace zeva::areas::subareas
